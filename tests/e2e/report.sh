#!/usr/bin/env bash
# The report button on the real viewer: one A4 landscape page with the title, date, time, file
# name, scale and crop range (the crop fields' texts without "µm"), the part name and the
# statistics (those --stats prints) and one JPEG picture of the view's capture stretched over
# 640 x 400 points; the same capture as a JPEG in the screenshot folder under the home folder (no
# USERPROFILE here), taken by every report before its chooser opens, and, while the viewer runs,
# on the clipboard. A name ending in .PDF is kept; replacing a report is asked about under the
# name written; a cancelled chooser writes no report but keeps its screenshot. Every step is
# traced in debug-report.txt in the working folder, in the order of the steps.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"
# shellcheck source=tests/e2e/report_lib.sh
source "$(dirname "$0")/report_lib.sh"

OUT=$WORK/reports
mkdir -p "$OUT"

reports() { find "$OUT" -type f | wc -l; }
offers_image() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q -x image/bmp; }

# report NAME: a report saved under the name typed into the chooser; waits until it is written.
report() {
    click "$main" "${REPORT[@]}"
    choose "$1"
}
saved() { wait_for "$PATIENCE" logged "Report saved: $1" || fail "no report saved as $1"; }

cd "$WORK"
start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settle
# A scale typed by hand, so the report's scale line is known.
click "$main" "${SCALE_FIELD[@]}"
press "$main" ctrl+a 2 period 5 Return
settle

day_before=$(date +%-d/%-m/%Y)
click "$main" "${REPORT[@]}"
await_window "$CHOOSER_TITLE" >/dev/null
offers_image || fail "the clipboard offers no image while the viewer runs"
choose "$OUT/first"
saved "$OUT/first.pdf"
wait_for "$PATIENCE" logged "Notice: Report saved: first.pdf" || fail "the view does not confirm the report"
day_after=$(date +%-d/%-m/%Y)

info=$(pdfinfo "$OUT/first.pdf")
grep -q -x "Pages: *1" <<<"$info" || fail "not one page: $info"
grep -q -x "Page size: *841.89 x 595.276 pts (A4)" <<<"$info" || fail "not A4 landscape: $info"
text=$(pdftotext -raw "$OUT/first.pdf" -)
for line in "Zelvar Reader Report:" "slope.res" "Scaling: 2.5x" "Crop Min: 0.00" \
    "Crop Max: 38.30"; do
    grep -q -x -F "$line" <<<"$text" || fail "no line \"$line\" in the report: $text"
done
grep -q -x -E "Date: ($day_before|$day_after) Time: [0-9]{1,2}:[0-9]{2}:[0-9]{1,2}" <<<"$text" ||
    fail "no date and time line: $text"
# The part and the statistics beside the picture, with the colour key's two decimals, the skewness
# of about 0 as 0. slope.res: 110592 heights of 0.1 µm steps over 384 columns.
for line in "Part: door panel 7" "Points: 110592" "Mean: 19.15 µm" "Sa: 9.60 µm" "Sq: 11.09 µm" \
    "Sp: 19.15 µm" "Sv: 19.15 µm" "Sz: 38.30 µm" "Ssk: 0" "Sku: 1.80"; do
    grep -q -x -F "$line" <<<"$text" || fail "no line \"$line\" in the report: $text"
done

# One JPEG picture of the capture: the view without its five leftmost columns, drawn 640 x 400.
images=$(pdfimages -list "$OUT/first.pdf" | tail -n +3)
[ "$(wc -l <<<"$images")" -eq 1 ] || fail "not one image: $images"
read -r _ _ type width height _ _ _ encoding _ <<<"$images"
[ "$type $width $height $encoding" = "image 1125 775 jpeg" ] || fail "unexpected image: $images"
drawn_640_by_400 "$images" || fail "the picture is not drawn 640 x 400 points: $images"
[ "$(shots)" -eq 1 ] || fail "expected one screenshot"
shot=$(find "$SHOTS" -name '*.jpg')
[ "$(identify -format "%m %w %h" "$shot")" = "JPEG 1125 775" ] || fail "unexpected screenshot"

# A name already ending in .pdf, in any case, is kept.
report "$OUT/second.PDF"
saved "$OUT/second.PDF"
[ "$(reports)" -eq 2 ] || fail "expected second.PDF and no other name: $(ls "$OUT")"

# Replacing asks about first.pdf though the typed name is first.
printf older >"$OUT/first.pdf"
report "$OUT/first"
answer Escape
settle
[ "$(cat "$OUT/first.pdf")" = older ] || fail "a declined question replaced the report"
report "$OUT/first"
answer Return
wait_for "$PATIENCE" test "$(count_lines "Report saved: $OUT/first.pdf")" -eq 2 ||
    fail "the report was not replaced"
pdfinfo "$OUT/first.pdf" >/dev/null || fail "the replaced report is no PDF"

# Each report so far, the declined one too, kept its screenshot.
[ "$(shots)" -eq 4 ] || fail "expected a screenshot of each of four reports: $(ls "$SHOTS")"
# Cancelled: no report is written, yet its screenshot is in the folder, taken before the chooser
# opened.
click "$main" "${REPORT[@]}"
chooser=$(await_window "$CHOOSER_TITLE")
[ "$(shots)" -eq 5 ] || fail "no screenshot while the chooser is open: $(ls "$SHOTS")"
press "$chooser" Escape
wait_for "$PATIENCE" no_window "$CHOOSER_TITLE" || fail "the chooser did not close"
settle
[ "$(reports)" -eq 2 ] || fail "a cancelled chooser wrote a report: $(ls "$OUT")"
[ "$(shots)" -eq 5 ] || fail "the cancelled report's screenshot is gone: $(ls "$SHOTS")"

press "$main" ctrl+q
expect_exit 0
trace=$WORK/debug-report.txt
[ "$(grep -c -x -F "####PDF ROUTINE CALLED ####" "$trace")" -eq 5 ] || fail "not five reports traced"
[ "$(grep -c -x -F "No Filename given, cancelling operation" "$trace")" -eq 1 ] ||
    fail "the cancelled report is not traced"
[ "$(tail -n 2 "$trace" | head -n 1)" = "$(printf '=%.0s' $(seq 73))" ] || fail "no closing row"
# The first report's steps, in their order.
expected=$(
    printf '%s\n' "" "####PDF ROUTINE CALLED ####" "Creating page_1" "Beginning text on Page_1" \
        "Finished writing to Page_1" "Taking Screenshot" "#### SCREENSHOT ROUTINE CALLED ####" \
        "{### END OF SCREENSHOT ###}" "Loading screenshot from JPEG..." "Screenshot loaded" \
        "Creating File Chooser" "Adding File Filter" "Displaying File Chooser" \
        "Copying Filename to Char*" "Filename is : " "$OUT/first" "Freeing HPDF memory" \
        "Memory Free Successfull" "Deconstructing File Chooser" "$(printf '=%.0s' $(seq 73))" ""
)
[ "$(head -n 21 "$trace")" = "$expected" ] || fail "the first report's trace: $(head -n 21 "$trace")"
echo PASS
