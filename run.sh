#!/usr/bin/env bash
# Builds a Release build in build/ and starts the viewer (on FILE when given). A relative FILE is
# taken from the folder the script was started in, as the viewer itself takes it.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
(
    cd "$root"
    tools/install-deps.sh build
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVAR_TESTS=OFF
    cmake --build build
    [ -f build/demo/demo.res ] || build/tools/make-demo build/demo
)
exec "$root/build/zelvar-reader" "${@:-$root/build/demo/demo.res}"
