#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, then the fuzz
# runs, then the thread tests in a ThreadSanitizer build. Every stage runs even when an earlier
# one failed; the script then fails and names the stages that failed.
#
#   ./test.sh               every stage
#   ./test.sh CTEST_ARGS    only the sanitizer build and ctest with these arguments,
#                           for example ./test.sh -R e2e_save_copy
set -uo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test || exit 1

failed=()
stage() {
    local name=$1
    shift
    echo "== $name"
    "$@" || failed+=("$name")
}

build=build-test
# The benchmarks are built here too, so they keep compiling between benchmark runs.
configure_asan() {
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DZELVAR_SANITIZER=address -DZELVAR_WERROR=ON -DZELVAR_FUZZ=ON -DZELVAR_BENCH=ON &&
        cmake --build "$build"
}
run_ctest() { (cd "$build" && ctest --output-on-failure "$@"); }

tsan=build-tsan
tsan_tests() {
    cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DZELVAR_SANITIZER=thread -DZELVAR_WERROR=ON &&
        cmake --build "$tsan" --target tsan_tests &&
        (cd "$tsan" && ctest -L tsan --output-on-failure)
}

stage "sanitizer build" configure_asan
if [ $# -gt 0 ]; then
    stage "ctest $*" run_ctest "$@"
else
    stage "tests" run_ctest -j "$(nproc)" -LE fuzz
    stage "fuzzing" run_ctest -j "$(nproc)" -L fuzz
    stage "thread tests" tsan_tests
fi

if [ ${#failed[@]} -gt 0 ]; then
    printf 'FAILED stages:' >&2
    printf ' [%s]' "${failed[@]}" >&2
    printf '\n' >&2
    exit 1
fi
echo "All stages passed."
