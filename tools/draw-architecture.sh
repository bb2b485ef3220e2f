#!/usr/bin/env bash
# Draws docs/architecture.svg: the project's libraries and the project libraries each links,
# from CMake's dependency graph of a fresh configuration, rendered by Graphviz's dot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v dot >/dev/null || { echo "dot is missing: install graphviz" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Only the project's libraries: no tests, tools, executables or outside libraries.
cat >"$work/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_EXECUTABLES FALSE)
set(GRAPHVIZ_INTERFACE_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^zelvar_(warnings|test_support|bench_main|demo|fuzz_.*|bare_gl_window|view_picture)$")
OPTIONS
cmake -S "$root" -B "$work" -G Ninja -DZELVAR_TESTS=OFF --graphviz="$work/libraries.dot" >/dev/null
# The legend of every shape CMake knows says nothing about this graph, which holds static
# libraries only.
sed -i '/^subgraph clusterLegend {/,/^}/d' "$work/libraries.dot"
dot -Tsvg "$work/libraries.dot" -o "$root/docs/architecture.svg"
echo "wrote docs/architecture.svg"
