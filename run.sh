#!/usr/bin/env bash
# Builds a Release build in build/ and starts the viewer (on FILE when given).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVAR_TESTS=OFF
cmake --build build
[ -f build/demo/demo.res ] || build/tools/make-demo build/demo
exec build/zelvar-reader "${@:-build/demo/demo.res}"
