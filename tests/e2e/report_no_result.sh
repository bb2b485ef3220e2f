#!/usr/bin/env bash
# The report button on the start screen, before any result is open: the report is made as for a
# result, of what the view area shows (the logo): the title, date and time, no file name, the
# scale "1.0x", the crop fields' texts "Minimum" and "Maximum" cleaned of their "m"s, no part and
# no statistics, and the picture; its screenshot is kept, also when the chooser is cancelled.
# The viewer goes on and opens a result afterwards.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"
# shellcheck source=tests/e2e/report_lib.sh
source "$(dirname "$0")/report_lib.sh"

export ZELVAR_SCREENSHOTS_DIR=$WORK/shots
SHOTS=$ZELVAR_SCREENSHOTS_DIR
OUT=$WORK/reports
mkdir -p "$OUT"

cd "$WORK"
start_app
main=$(await_window "$MAIN_TITLE")
settle
click "$main" "${REPORT[@]}"
choose "$OUT/empty"
wait_for "$PATIENCE" logged "Report saved: $OUT/empty.pdf" || fail "no report saved"
text=$(pdftotext -raw "$OUT/empty.pdf" -)
for line in "Zelvar Reader Report:" "Scaling: 1.0x" "Crop Min: Miniu" "Crop Max: Maxiu"; do
    grep -q -x -F "$line" <<<"$text" || fail "no line \"$line\" in the report: $text"
done
grep -q -x -E "Date: [0-9/]+ Time: [0-9]{1,2}:[0-9]{2}:[0-9]{1,2}" <<<"$text" ||
    fail "no date and time line: $text"
! grep -q -E "^(Part|Points):" <<<"$text" || fail "a part or statistics without a result: $text"
images=$(pdfimages -list "$OUT/empty.pdf" | tail -n +3)
[ "$(wc -l <<<"$images")" -eq 1 ] || fail "not one image: $images"
drawn_640_by_400 "$images" || fail "the picture is not drawn 640 x 400 points: $images"
[ "$(shots)" -eq 1 ] || fail "expected one screenshot: $(ls "$SHOTS")"

click "$main" "${REPORT[@]}"
chooser=$(await_window "$CHOOSER_TITLE")
press "$chooser" Escape
wait_for "$PATIENCE" no_window "$CHOOSER_TITLE" || fail "the chooser did not close"
settle
[ "$(find "$WORK" -name '*.pdf' | wc -l)" -eq 1 ] || fail "a cancelled chooser wrote a report"
[ "$(shots)" -eq 2 ] || fail "the cancelled report's screenshot is not kept: $(ls "$SHOTS")"

# The viewer goes on: the next result opens and is shown.
press "$main" ctrl+o
choose "$RESULTS/slope.res"
settled_shot "$WORK/slope.png"
shows_heat_map "$WORK/slope.png" || fail "the result is not shown"
press "$main" ctrl+q
expect_exit 0
echo PASS
