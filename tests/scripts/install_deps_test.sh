#!/usr/bin/env bash
# install_deps_test.sh SOURCE_DIR: tools/install-deps.sh installs for building and running only
# what those need, and for the tests all of that and the test tools. dpkg-query and apt-get are
# stand-ins here: every package counts as missing, and apt-get only records what it is asked for.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nfor a; do echo "$a"; done >>"%s/apt.$TASK"\n' "$work" >"$work/bin/apt-get"
cp "$work/bin/apt-get" "$work/bin/sudo"
chmod +x "$work/bin"/*
export PATH=$work/bin:$PATH

for task in build test; do
    TASK=$task "$1/tools/install-deps.sh" "$task" >/dev/null || fail "install-deps.sh $task failed"
    grep -vx -e update -e -qq -e install -e -y -e --no-install-recommends -e sudo -e apt-get \
        "$work/apt.$task" | sort -u >"$work/$task"
done
TASK=none "$1/tools/install-deps.sh" >/dev/null 2>&1 && fail "a call without a task installs"

# Building and running: the compiler, the libraries the program links and its GL driver and font.
for package in cmake ninja-build libfltk1.3-dev libglew-dev libhpdf-dev libpq-dev \
    libgl1-mesa-dri fonts-liberation; do
    grep -qx "$package" "$work/build" || fail "building does not install $package"
done
# The test tools are for the tests alone.
for package in postgresql clang libclang-rt-14-dev libgtest-dev libbenchmark-dev xvfb xdotool \
    gwyddion graphviz imagemagick; do
    grep -qx "$package" "$work/build" && fail "building installs the test tool $package"
    grep -qx "$package" "$work/test" || fail "the tests do not install $package"
done
missing=$(comm -23 "$work/build" "$work/test")
[ -z "$missing" ] || fail "the tests miss what building needs: $missing"
echo PASS
