# shellcheck shell=bash
# Shared steps of the scripts that check the installed program as a desktop sees it, sourced
# after e2e_lib.sh and result_lib.sh: the build installed by `cmake --install` into a prefix of
# the test's own, and the MIME and menu databases built from it as the system's triggers build
# them. The scripts get cmake as $4 and the build folder as $5.

CMAKE=$4
BUILD=$5
RESULT_TYPE=application/x-zelvar-result

# The prefix by its real path: the program reports its folder as the system resolves it.
mkdir "$WORK/prefix"
PREFIX=$(realpath "$WORK/prefix")
SHARE=$PREFIX/share
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" ||
    fail "cmake --install failed: $(cat "$WORK/install.log")"

# build_databases: the MIME database and the menu's cache of the prefix's data folder, in the
# environment the script has set up for them.
build_databases() {
    update-mime-database "$SHARE/mime" >"$WORK/mime.log" 2>&1 || fail "$(cat "$WORK/mime.log")"
    [ ! -s "$WORK/mime.log" ] || fail "update-mime-database: $(cat "$WORK/mime.log")"
    update-desktop-database "$SHARE/applications" || fail "update-desktop-database failed"
}

# is_result FILE: the desktop's MIME database gives FILE the results' type.
is_result() { [ "$(xdg-mime query filetype "$1")" = "$RESULT_TYPE" ]; }

# opens_results: the viewer's menu entry is the desktop's default for results.
opens_results() { [ "$(xdg-mime query default "$RESULT_TYPE")" = zelvar-reader.desktop ]; }
