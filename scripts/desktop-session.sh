#!/usr/bin/env bash
# A real X desktop for trying the program as a user would: Xvfb, a window manager (openbox),
# a session bus, and a fresh home without ~/.config. Drive it with xdotool, read the clipboard
# with xclip, look at it with `shot`.
#
#   eval "$(scripts/desktop-session.sh start)"   # exports DISPLAY, HOME, XDG_*, DBUS_SESSION_BUS_ADDRESS
#   build/app/vextori-dodi-raderi &
#   xdotool search --sync --onlyvisible --name 'Vextori' ; xdotool type 'Привет'; xdotool key ctrl+s
#   scripts/desktop-session.sh shot /tmp/screen.png
#   scripts/desktop-session.sh stop
set -euo pipefail
state=${DESKTOP_SESSION_DIR:-/tmp/desktop-session}

need() {
    local missing=()
    for p in xvfb:Xvfb openbox:openbox xdotool:xdotool xclip:xclip imagemagick:convert x11-apps:xwd \
             x11-utils:xdpyinfo dbus-x11:dbus-launch; do
        command -v "${p#*:}" >/dev/null || missing+=("${p%%:*}")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        apt-get update -qq >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
    fi
}

case "${1:-}" in
start)
    need
    mkdir -p "$state"
    [ -f "$state/env" ] && { cat "$state/env"; exit 0; }
    d=$(for n in $(seq 70 99); do [ -e /tmp/.X11-unix/X$n ] || { echo "$n"; break; }; done)
    Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 & echo $! >"$state/pids"
    for _ in $(seq 50); do DISPLAY=":$d" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    home=$(mktemp -d -t desktop-home.XXXXXX)
    mkdir -p "$home/run" && chmod 700 "$home/run"
    eval "$(DISPLAY=":$d" dbus-launch --sh-syntax)"
    echo "$DBUS_SESSION_BUS_PID" >>"$state/pids"
    DISPLAY=":$d" HOME="$home" openbox --sm-disable >"$state/wm.log" 2>&1 & echo $! >>"$state/pids"
    sleep 0.5
    {
        echo "export DISPLAY=:$d HOME=$home XDG_RUNTIME_DIR=$home/run"
        echo "export XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share"
        echo "export DBUS_SESSION_BUS_ADDRESS='$DBUS_SESSION_BUS_ADDRESS' QTWEBENGINE_DISABLE_SANDBOX=1"
    } >"$state/env"
    cat "$state/env"
    ;;
shot)
    [ -f "$state/env" ] || { echo "no session" >&2; exit 1; }
    . "$state/env"
    xwd -root -silent | convert xwd:- "${2:-/tmp/screen.png}"
    echo "${2:-/tmp/screen.png}"
    ;;
stop)
    [ -f "$state/pids" ] && while read -r p; do kill "$p" 2>/dev/null || true; done <"$state/pids"
    rm -f "$state/pids" "$state/env"
    ;;
*)
    echo "usage: $0 start|shot [FILE.png]|stop" >&2
    exit 2
    ;;
esac
