#!/usr/bin/env bash
# Builds Release and runs the benchmarks; ends with one "ratio NAME VALUE" line per comparison.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVAR_TESTS=OFF -DZELVAR_BENCH=ON
cmake --build "$build"
[ -f "$build/demo/demo.res" ] || "$build/tools/make-demo" "$build/demo"
summary=$(mktemp)
# The results whose frames the view's benchmarks time, up to 8192 x 8192 and 24000 x 24000.
grids=$(mktemp -d)
trap 'rm -rf "$summary" "$grids"' EXIT
"$build/bench/write-frame-grids" "$grids"
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    display=()
    # The view's first draw needs an X server, and the allocation setting the viewer gives itself.
    if [ "$(basename "$b")" = bench_first_draw ]; then
        display=(env GLIBC_TUNABLES=glibc.malloc.hugetlb=1 tests/with-xvfb.sh)
    fi
    ZELVAR_DEMO_DIR="$build/demo" ZELVAR_FRAME_GRIDS="$grids" "${display[@]}" "$b" \
        --ratio-summary="$summary"
done
tests/with-xvfb.sh bench/first_frame.sh "$build" "$summary" "$grids"
tests/with-xvfb.sh bench/answer_latency.sh "$build" "$summary" "$grids"
echo "== summary =="
cat "$summary"
