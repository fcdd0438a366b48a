#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each for a bounded time.
#   fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60 seconds, every target in fuzz/targets)
# The growing corpus is kept in build-fuzz/corpus/<target>, seeded from
# fuzz/corpus/<target>; a failing input is saved in build-fuzz/artifacts/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-60}
shift || true
targets=("$@")
# Every target, one a line in fuzz/targets.
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(grep -v '^[[:space:]]*$' "$root/fuzz/targets")

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

mkdir -p "$build/artifacts"
failed=()
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t"
    echo "== $t: $seconds s"
    if ! "$build/$t" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$build/artifacts/$t-" \
            "$build/corpus/$t" "$root/fuzz/corpus/$t" 2>"$build/$t.log"; then
        failed+=("$t")
        tail -n 40 "$build/$t.log"
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$build/$t.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]} (inputs in $build/artifacts)" >&2
    exit 1
fi
