#!/usr/bin/env bash
# Started from a folder without resources/, the viewer comes up without its images and still
# runs; its folder is the one the executable lies in.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

mkdir "$WORK/bare"
cp "$APP" "$WORK/bare/zelvar-reader"
APP=$WORK/bare/zelvar-reader

start_app
id=$(await_window "$MAIN_TITLE")
press "$id" ctrl+q
expect_exit 0
[ "$(count_lines "EXE DIRECTORY: $WORK/bare/zelvar-reader")" -eq 1 ] ||
    fail "the program path is not the copy's"
echo PASS
