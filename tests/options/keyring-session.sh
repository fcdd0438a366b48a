#!/bin/sh
# Runs a test inside a private session bus that has its own unlocked keyring,
# all in a throwaway home, so the user's own keyring is never touched.
#   keyring-session.sh TEST [ARGUMENT...]
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
       XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

dbus-run-session -- sh -c '
    # The login keyring is made and unlocked with a password read from stdin.
    printf %s test-login | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    # The daemon takes its name on the bus a moment later; wait for it, so
    # nothing starts a second one.
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \
            | grep -q "boolean true"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "the keyring daemon did not come up" >&2
            exit 1
        fi
        sleep 0.1
    done
    status=0
    "$@" || status=$?
    pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
          org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null \
          | sed -n "s/.*uint32 //p")
    if [ -n "$pid" ] && [ "$pid" -gt 1 ]; then
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    fi
    exit $status
' keyring-session "$@"
