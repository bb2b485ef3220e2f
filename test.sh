#!/usr/bin/env bash
# Builds a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZELVAR_SANITIZE=ON -DZELVAR_WERROR=ON -DZELVAR_FUZZ=ON
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
# The vertex workers under ThreadSanitizer, which cannot share a build with AddressSanitizer:
# a build of its own that compiles only the thread tests.
cd ..
tsan=build-tsan
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZELVAR_TSAN=ON -DZELVAR_TESTS=ON -DZELVAR_WERROR=ON
cmake --build "$tsan" --target surface_model_tsan_test
cd "$tsan"
ctest -L tsan --output-on-failure
