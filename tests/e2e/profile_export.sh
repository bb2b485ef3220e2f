#!/usr/bin/env bash
# "EXPORT PROFILE" on the real viewer: with the profile open, the samples the curve draws are
# written as CSV under the chosen name with ".csv" appended, confirmed on the view: a header, then
# the distance from the red pin in millimetres and the height in micrometres of each sample. On
# the ramp, which rises 0.1 µm a row, the start profile runs down the first column: sample i lies
# i x 0.01 mm from the red pin at height 0.1 i.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

profile_button=(77 546)
export_button=(77 660)

cd "$WORK"
start_app "$RESULTS/ramp.res"
MAIN=$(await_window "$MAIN_TITLE")
settle
click "$MAIN" "${profile_button[@]}"
settle
click "$MAIN" "${export_button[@]}"
choose "$WORK/line"
wait_for "$PATIENCE" logged "Profile exported: $WORK/line.csv" || fail "no profile exported"
logged "Notice: Profile saved: line.csv" || fail "the view does not confirm the profile"

[ "$(head -n 1 "$WORK/line.csv")" = "distance (mm),height (µm)" ] || fail "no header: $(head -n 2 "$WORK/line.csv")"
awk -F, 'NR > 1 {
    i = NR - 2
    if ((i * 0.01 - $1) ^ 2 > 1e-12 || (i * 0.1 - $2) ^ 2 > 1e-8) { print "row " i ": " $0; bad = 1 }
    rows++
} END { if (rows != 287) { print rows " rows"; bad = 1 } exit bad }' "$WORK/line.csv" ||
    fail "the rows are not the samples of the first column"
