#!/usr/bin/env bash
# A result whose full frame is slow (1000 x 700 points, the first frame of the viewer's first open
# counting as slow from that size on) shows a coarse mesh first, built and shown before the full
# mesh is built; its full frame is then drawn in slices. A sync request sent once the coarse mesh
# is shown is answered only after the full frame, as the viewer is not idle before; an echo
# request sent with it is answered on its own.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

# The number of the first line from line $2 on that matches the regular expression $1.
line_from() { awk -v pattern="$1" -v from="$2" 'NR >= from && $0 ~ pattern {print NR; exit}' "$WORK/out"; }
has_line_from() { [ -n "$(line_from "$1" "$2")" ]; }

start_app "$RESULTS/large.res"
wait_for "$PATIENCE" has_line_from "^Coarse frame at 1:[0-9]+$" 1 || fail "no coarse frame"
coarse=$(line_from "^Coarse frame at 1:[0-9]+$" 1)
wait_for "$PATIENCE" has_line_from "^Frame shown$" "$coarse" || fail "the coarse frame is not shown"
shown=$(line_from "^Frame shown$" "$coarse")
"$XMESSAGE" echo "$APP_PID" 7 || fail "cannot send the echo request"
SYNCS=$((SYNCS + 1))
"$XMESSAGE" sync "$APP_PID" "$SYNCS" || fail "cannot send the sync request"
wait_for "$PATIENCE" logged "Idle after sync $SYNCS" || fail "the viewer did not settle"
logged "Echo 7" || fail "the echo request was not answered"

# One mesh built before the coarse frame, the full one after it was shown.
[ "$(head -n "$coarse" "$WORK/out" | grep -c -x "Binding Model Data...")" -eq 1 ] ||
    fail "the coarse frame did not come first"
full=$(line_from "^Binding Model Data...$" "$shown")
[ -n "$full" ] || fail "no full mesh after the coarse frame"
sliced=$(line_from "^Frame drawn in [0-9]+ slices$" "$full")
[ -n "$sliced" ] || fail "the full frame was not drawn in slices"
idle=$(line_from "^Idle after sync $SYNCS$" 1)
[ "$idle" -gt "$sliced" ] || fail "idle before the full frame was drawn"
[ "$(line_from "^Frame shown$" "$sliced")" -lt "$idle" ] || fail "the full frame was not shown"
press "$(window_id "$MAIN_TITLE")" ctrl+q
expect_exit 0
echo PASS
