#!/usr/bin/env bash
# A FIFO named like a result is refused at once with "Invalid file", from the command line and
# from the chooser, and what was shown stays: opening it for reading would wait for a writer for
# ever.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

mkfifo "$WORK/x.res"

start_app "$WORK/x.res"
wait_for "$PATIENCE" message_id >/dev/null || fail "no alert for a FIFO on the command line"
answer Return
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/logo.png"
shows_no_heat_map "$WORK/logo.png" || fail "the FIFO changed the logo"

press "$main" ctrl+o
choose "$RESULTS/slope.res"
settled_shot "$WORK/now.png"
shows_heat_map "$WORK/now.png" || fail "the result is not shown"
settled_shot "$WORK/slope.png"

press "$main" ctrl+o
choose "$WORK/x.res"
answer Return
settled_shot "$WORK/now.png"
same_picture "$WORK/now.png" "$WORK/slope.png" || fail "the FIFO changed the picture"
press "$main" ctrl+q
expect_exit 0
echo PASS
