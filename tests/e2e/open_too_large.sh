#!/usr/bin/env bash
# A valid result whose grid is far too large to show (46340 x 46340) is refused with a message
# before anything of it is loaded, from the command line and from the chooser, and what was
# shown stays. The viewer runs with the sanitizers here, which cannot start under `ulimit -v`;
# the grid needs far more memory than any machine has, so no limit is needed to refuse it.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

start_app "$RESULTS/huge.res"
wait_for "$PATIENCE" message_id >/dev/null || fail "no message for the huge result on the command line"
answer Return
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/logo.png"
shows_no_heat_map "$WORK/logo.png" || fail "the huge result changed the logo"
press "$main" ctrl+o
choose "$RESULTS/slope.res"
settled_shot "$WORK/now.png"
shows_heat_map "$WORK/now.png" || fail "the result is not shown"
grep -q -F "(ChooseFile) - Too large to show: 46340 x 46340" "$WORK/out" ||
    fail "no line for the huge result from the command line"
settled_shot "$WORK/slope.png"

press "$main" ctrl+o
choose "$RESULTS/huge.res"
answer Return
settled_shot "$WORK/now.png"
same_picture "$WORK/now.png" "$WORK/slope.png" || fail "the huge result changed the picture"
press "$main" ctrl+q
expect_exit 0
grep -q -x -F "(ChooseFile) - Filename to open: $RESULTS/huge.res" "$WORK/out" ||
    fail "the huge result was not opened from the chooser"
[ "$(grep -c -F "(ChooseFile) - Too large to show: 46340 x 46340" "$WORK/out")" -eq 2 ] ||
    fail "no line for the huge result from the chooser"
echo PASS
