#!/usr/bin/env bash
# Builds the Debian package of the viewer: a Release build in build/ (the one ./run.sh makes),
# then cpack. The package lands in build/ as zelvar-reader_VERSION_ARCH.deb; its dependencies
# are computed from the program's shared libraries. Install it with
#   apt-get install ./build/zelvar-reader_*.deb
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVAR_TESTS=OFF
cmake --build build
(cd build && cpack -G DEB)
ls build/zelvar-reader_*.deb
