#!/usr/bin/env bash
# Opening results through the file chooser, from the open button and from Ctrl+O. A refused file
# shows the alert and leaves the picture as it was: the logo before any result, the open result
# after one.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

start_app
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/logo.png"
shows_no_heat_map "$WORK/logo.png" || fail "heat-map colours before any result"

press "$main" ctrl+o
choose "$RESULTS/truncated.res"
answer Return
settled_shot "$WORK/refused.png"
same_picture "$WORK/refused.png" "$WORK/logo.png" || fail "the refused file changed the logo"

click "$main" 77 140
choose "$RESULTS/slope.res"
settled_shot "$WORK/slope.png"
shows_heat_map "$WORK/slope.png" || fail "the open button did not show the result"

press "$main" ctrl+o
choose "$RESULTS/truncated.res"
answer Return
settled_shot "$WORK/refused.png"
same_picture "$WORK/refused.png" "$WORK/slope.png" || fail "the refused file changed the picture"

press "$main" ctrl+o
choose "$RESULTS/ramp.res"
settled_shot "$WORK/ramp.png"
shows_heat_map "$WORK/ramp.png" || fail "Ctrl+O did not show the result"
! same_picture "$WORK/ramp.png" "$WORK/slope.png" || fail "Ctrl+O left the first result shown"

press "$main" ctrl+q
expect_exit 0
for name in truncated slope truncated ramp; do
    grep -q -x -F "(ChooseFile) - Filename to open: $RESULTS/$name.res" "$WORK/out" ||
        fail "no open line for $name.res"
done
[ "$(count_lines "Open Button Clicked")" -eq 4 ] || fail "expected four open lines"
echo PASS
