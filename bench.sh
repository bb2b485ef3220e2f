#!/usr/bin/env bash
# Builds Release and runs the benchmarks; ends with one "ratio NAME VALUE" line per comparison.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVAR_TESTS=OFF -DZELVAR_BENCH=ON
cmake --build "$build"
[ -f "$build/demo/demo.res" ] || "$build/tools/make-demo" "$build/demo"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    ZELVAR_DEMO_DIR="$build/demo" "$b" --ratio-summary="$summary"
done
echo "== summary =="
cat "$summary"
