#!/usr/bin/env bash
# Pictures of every window in each shipped language, at scale 1 and 2, with a light
# and a dark palette, on the real xcb platform under a private X server.
#   scripts/screenshots.sh [OUTDIR]     (default build/screenshots)
# Writes OUTDIR/<language>-<scale>x-<palette>/<window>.png.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
out=${1:-$build/screenshots}

cmake -S "$root" -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --parallel 2 --target vxshots >/dev/null

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1200x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
read -r -t 20 -u "$fd" display
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
# The browser engine refuses its sandbox when run as root.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

for lng in "$root"/Language/*.lng; do
    name=$(basename "$lng" .lng)
    for scale in 1 2; do
        for palette in light dark; do
            dir="$out/$name-${scale}x-$palette"
            QT_SCALE_FACTOR=$scale "$build/tests/vxshots" "$dir" "$(basename "$lng")" "$palette" \
                >/dev/null 2> >(grep -v 'XDG_RUNTIME_DIR' >&2)
            echo "$dir"
        done
    done
done
