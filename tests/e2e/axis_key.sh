#!/usr/bin/env bash
# "Options/Axis Key" starts checked; each pick flips its check mark. The open Options menu is
# captured before and after each pick.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
convert=/usr/bin/convert

start_app
main=$(await_window "$MAIN_TITLE")

# capture FILE: the open drop-down, once drawn, as plain RGB.
capture() {
    wait_for "$PATIENCE" menu_open || fail "the Options menu did not open"
    settle
    xwd -silent -id "$(popup_id)" | "$convert" xwd:- -depth 8 "rgb:$1"
}

# White pixels in the check box of the first item, the top-left corner of the drop-down. The
# check mark is drawn dark inside a white box, so a checked item has fewer.
box_white() {
    local width
    width=$(geometry "$(popup_id)" | cut -d' ' -f3)
    "$convert" -size "${width}x$(($(stat -c %s "$1") / 3 / width))" -depth 8 "rgb:$1" \
        -crop 20x20+0+0 -threshold 90% -format "%[fx:int(mean*w*h+0.5)]" info:
}

open_options() {
    press "$main" alt+o
}
close_menu() {
    keys Escape
    wait_for "$PATIENCE" menu_closed || fail "the menu did not close"
}
pick_axis_key() {
    open_options
    wait_for "$PATIENCE" menu_open || fail "the Options menu did not open"
    keys Down Return
    wait_for "$PATIENCE" menu_closed || fail "the pick did not close the menu"
}

open_options
capture "$WORK/start.rgb"
start_white=$(box_white "$WORK/start.rgb")
close_menu

pick_axis_key
open_options
capture "$WORK/flipped.rgb"
flipped_white=$(box_white "$WORK/flipped.rgb")
close_menu

pick_axis_key
open_options
capture "$WORK/again.rgb"
close_menu

! cmp -s "$WORK/start.rgb" "$WORK/flipped.rgb" || fail "the pick did not change the menu"
cmp -s "$WORK/start.rgb" "$WORK/again.rgb" || fail "a second pick did not restore the menu"
[ "$start_white" -lt "$flipped_white" ] ||
    fail "not checked at start ($start_white white pixels, $flipped_white after a pick)"

# Two picks, two newlines on standard error.
[ "$(od -An -c "$WORK/err" | tr -d ' \n')" = '\n\n' ] || fail "expected two newlines"
press "$main" ctrl+q
expect_exit 0
echo PASS
