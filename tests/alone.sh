#!/usr/bin/env bash
# Runs every test function of every test program by itself, once: a function
# that leans on what an earlier one left behind fails here. Programs run side
# by side, the functions of one program one after another (some share a port
# or a display of their own).
#   tests/alone.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
list="$build/tests/alone.list"
[ -f "$list" ] || { echo "alone: no $list (configure with -DBUILD_TESTING=ON)" >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One program: each of its functions alone; a failure leaves its output in $work.
run_program() {
    local name=$1 work=$2
    shift 2
    local fn
    for fn in $("$@" -functions 2>/dev/null | sed 's/()$//'); do
        if ! timeout 300 "$@" "$fn" >"$work/$name.$fn.log" 2>&1; then
            echo "FAIL $name $fn" >>"$work/failed"
        else
            rm -f "$work/$name.$fn.log"
        fi
        echo "$name $fn" >>"$work/ran"
    done
}
export -f run_program

cd "$build/tests"
start=$SECONDS
sed "s|^|$work |" "$list" | xargs -P "$(nproc)" -L 1 bash -c 'run_program "$1" "$0" "${@:2}"'
touch "$work/failed" "$work/ran"
echo "alone: $(wc -l <"$work/ran") test functions, each by itself, in $((SECONDS - start)) s"
if [ -s "$work/failed" ]; then
    while read -r _ name fn; do
        echo "---- $name $fn alone:"
        tail -n 30 "$work/$name.$fn.log"
    done <"$work/failed"
    echo "alone: $(wc -l <"$work/failed") functions fail when run by themselves" >&2
    exit 1
fi
