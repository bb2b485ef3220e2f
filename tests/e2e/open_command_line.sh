#!/usr/bin/env bash
# A result named on the command line is shown once the main window opens, exactly as the same
# file opened later from the chooser. A refused file alerts before the main window is shown, which
# then opens with the logo; so does a missing file, whose alert names it ("No such file: NAME").
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/command_line.png"
shows_heat_map "$WORK/command_line.png" || fail "the command-line result is not shown"
# Turn the surface, so that only the camera reset of the next open brings the picture back.
settle
xdotool mousemove --window "$main" 700 400 mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$main" $((700 + 10 * step)) $((400 + 8 * step))
done
xdotool mouseup 1
settled_shot "$WORK/turned.png"
! same_picture "$WORK/turned.png" "$WORK/command_line.png" || fail "dragging did not turn the view"
press "$main" ctrl+o
choose "$RESULTS/slope.res"
settled_shot "$WORK/chooser.png"
same_picture "$WORK/command_line.png" "$WORK/chooser.png" ||
    fail "the chooser shows the file otherwise than the command line"
press "$main" ctrl+q
expect_exit 0

start_app "$RESULTS/truncated.res"
wait_for "$PATIENCE" message_id >/dev/null || fail "no alert for the refused file"
no_window "$MAIN_TITLE" || fail "the main window is shown before the alert is answered"
answer Return
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/refused.png"
shows_no_heat_map "$WORK/refused.png" || fail "the refused file is shown"
press "$main" ctrl+q
expect_exit 0

start_app "$RESULTS/missing.res"
wait_for "$PATIENCE" message_id >/dev/null || fail "no alert for the missing file"
logged "No such file: $RESULTS/missing.res" || fail "the alert does not name the missing file"
answer Return
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/missing.png"
same_picture "$WORK/missing.png" "$WORK/refused.png" || fail "a missing file changed the logo"
press "$main" ctrl+q
expect_exit 0
echo PASS
