#!/usr/bin/env bash
# Alt+F puts the main window in full-screen mode and, pressed again, back where it was.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
SCREEN="0 0 1280 1024"

start_app
id=$(await_window "$MAIN_TITLE")
settle
before=$(geometry "$id")
[ "$before" != "$SCREEN" ] || fail "the window starts full screen"

press "$id" alt+f
# The toolkit maps the window anew, covering the screen; the titled window is gone.
wait_for "$PATIENCE" toplevel_at "$SCREEN" >/dev/null || fail "no window covers the screen"
wait_for "$PATIENCE" no_window "$MAIN_TITLE" || fail "the titled window is still shown"

# The full-screen window holds the keyboard.
keys alt+f
wait_for "$PATIENCE" main_geometry_is "$before" || fail "not restored to $before"
! toplevel_at "$SCREEN" >/dev/null || fail "a window still covers the screen"

[ "$(count_lines "FULLSCREEN MODE")" -eq 2 ] || fail "expected two FULLSCREEN MODE lines"
press "$(window_id "$MAIN_TITLE")" ctrl+q
expect_exit 0
echo PASS
