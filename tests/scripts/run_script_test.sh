#!/usr/bin/env bash
# run_script_test.sh SOURCE_DIR: ./run.sh FILE hands the viewer FILE as it was given, from the
# folder the script was started in, as the viewer itself takes relative paths; without FILE the
# viewer gets the demo result. A copy of run.sh runs in a stand-in tree whose install step,
# cmake and viewer only record what they get, so nothing is installed or built.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tree=$work/tree
mkdir -p "$tree/tools" "$tree/build/demo" "$work/bin" "$work/start/sub"
cp "$1/run.sh" "$tree/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$tree/tools/install-deps.sh"
printf '#!/bin/sh\npwd >>"%s"\n' "$work/cmake_folders" >"$work/bin/cmake"
cat >"$tree/build/zelvar-reader" <<VIEWER
#!/bin/sh
if [ -r "\$1" ]; then echo "readable \$1"; else echo "unreadable \$1"; fi >"$work/viewer"
VIEWER
chmod +x "$tree/run.sh" "$tree/tools/install-deps.sh" "$work/bin/cmake" "$tree/build/zelvar-reader"
printf 'demo' >"$tree/build/demo/demo.res"
printf 'result' >"$work/start/sub/a.res"
export PATH=$work/bin:$PATH

# check FOLDER EXPECTED [FILE]: runs run.sh from FOLDER and compares what the viewer got.
check() {
    local folder=$1 expected=$2
    shift 2
    rm -f "$work/viewer"
    (cd "$folder" && "$tree/run.sh" "$@") || fail "run.sh failed from $folder"
    [ "$(cat "$work/viewer")" = "$expected" ] ||
        fail "from $folder with ${*:-no file}: the viewer got \"$(cat "$work/viewer")\""
}

check "$work/start" "readable sub/a.res" sub/a.res
check "$work/start/sub" "readable a.res" a.res
check "$work/start" "readable $work/start/sub/a.res" "$work/start/sub/a.res"
check "$work/start" "readable $tree/build/demo/demo.res"
# The build itself still runs in the project's tree.
[ "$(sort -u "$work/cmake_folders")" = "$tree" ] || fail "cmake ran in $(sort -u "$work/cmake_folders")"
echo PASS
