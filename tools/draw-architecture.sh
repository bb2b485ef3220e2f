#!/usr/bin/env bash
# Draws docs/architecture.svg: the project's libraries and the program, each in a box of its floor
# as the architecture page's table places it, and the project libraries each links, from CMake's
# dependency graph of a fresh configuration, rendered by Graphviz's dot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v dot >/dev/null || { echo "dot is missing: install graphviz" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Only the project's libraries and the program: no tests, tools or outside libraries.
cat >"$work/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_EXECUTABLES TRUE)
set(GRAPHVIZ_INTERFACE_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^zelvar_(warnings|test_support|bench_main|demo|fuzz_.*|bare_gl_window|view_picture)$|^make-demo$")
OPTIONS
cmake -S "$root" -B "$work" -G Ninja -DZELVAR_TESTS=OFF --graphviz="$work/libraries.dot" >/dev/null
# The legend of every shape CMake knows says nothing about this graph, which holds static
# libraries and the program only.
sed -i '/^subgraph clusterLegend {/,/^}/d' "$work/libraries.dot"
# Each floor a box holding the libraries whose folders lie on it.
python3 - "$work/libraries.dot" "$root/docs/architecture.md" <<'FLOORS'
import re
import sys
from pathlib import Path

graph, page = Path(sys.argv[1]), Path(sys.argv[2])
floors = ["platform", "data", "view", "link", "app", "program"]
floor_of = {}
for line in page.read_text().splitlines():
    row = re.match(r"\| `(zelvar[-_]\w+)` \| `src/(\w+)", line)
    if row:
        floor_of[row.group(1)] = row.group(2)
members = {floor: [] for floor in floors}
for node, label in re.findall(r'"(node\d+)" \[ label = "([^"]+)"', graph.read_text()):
    if label in floor_of:
        members[floor_of[label]].append(node)
boxes = "".join(
    f'subgraph "cluster_{floor}" {{ label = "{floor}"; style = "rounded"; '
    + "".join(f'"{node}"; ' for node in nodes) + "}\n"
    for floor, nodes in members.items() if nodes)
text = graph.read_text().rstrip()
graph.write_text(text.removesuffix("}") + boxes + "}\n")
FLOORS
dot -Tsvg "$work/libraries.dot" -o "$root/docs/architecture.svg"
echo "wrote docs/architecture.svg"
