#!/usr/bin/env bash
# The report button on the start screen, before any result is open: the viewer says there is
# nothing to report and writes nothing (no chooser, no screenshot, no report), and goes on.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

export ZELVAR_SCREENSHOTS_DIR=$WORK/shots

cd "$WORK"
start_app
main=$(await_window "$MAIN_TITLE")
settle
click "$main" "${REPORT[@]}"
wait_for "$PATIENCE" logged "Nothing to report: no result is open" || fail "no refusal"
answer Return
settle
no_window "$CHOOSER_TITLE" || fail "a chooser was shown"
[ -z "$(find "$WORK" -name '*.jpg' -o -name '*.pdf')" ] || fail "something was written"

# The viewer goes on: the next result opens and is shown.
press "$main" ctrl+o
choose "$RESULTS/slope.res"
settled_shot "$WORK/slope.png"
shows_heat_map "$WORK/slope.png" || fail "the result is not shown"
press "$main" ctrl+q
expect_exit 0
echo PASS
