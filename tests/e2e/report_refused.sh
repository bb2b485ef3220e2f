#!/usr/bin/env bash
# Reports that cannot be written as asked, on the real viewer: the screenshot folder is a plain
# file (the report is saved without its picture, says so on its page and in a message); the
# chosen name is a FIFO (refused at once, without the question whether to replace it and without
# waiting for a reader); a name of 300 characters (the message and the question about it stay on
# the screen). Every message names the file and the reason; the viewer goes on.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

OUT=$WORK/reports
mkdir -p "$OUT"
printf 'in the way' >"$WORK/shots"
export ZELVAR_SCREENSHOTS_DIR=$WORK/shots

# message_on_screen: the message box lies wholly on the screen.
message_on_screen() {
    local id x y width height screen
    id=$(message_id) || return 1
    read -r x y width height <<<"$(geometry "$id")"
    screen=$(xwininfo -root | awk '/Width:/ {print $NF}')
    [ "$x" -ge 0 ] && [ $((x + width)) -le "$screen" ]
}

cd "$WORK"
start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settle

# The screenshot cannot be written: the report is saved without a picture.
click "$main" "${REPORT[@]}"
choose "$OUT/bare"
answer Return
logged "Report saved: $OUT/bare.pdf" || fail "the report without picture was not saved"
text=$(pdftotext -raw "$OUT/bare.pdf" -)
grep -q -x -F "Picture missing: the screenshot cannot be written to $WORK/shots/: Not a directory" \
    <<<"$text" || fail "the page does not say the picture is missing: $text"
[ "$(pdfimages -list "$OUT/bare.pdf" | tail -n +3 | wc -l)" -eq 0 ] || fail "a picture in the report"
[ "$(cat "$WORK/shots")" = "in the way" ] || fail "the plain file was changed"

# A FIFO: the first message is the refusal, and the viewer answers while nobody reads the FIFO.
mkfifo "$OUT/pipe.pdf"
click "$main" "${REPORT[@]}"
choose "$OUT/pipe"
answer Return
settle
[ -p "$OUT/pipe.pdf" ] || fail "the FIFO was replaced"

# A name of 300 characters with ".pdf", in a folder that is missing, then in one that holds it already.
folder=$OUT/$(printf 'f%.0s' $(seq 200))
long=$folder/$(printf 'n%.0s' $(seq $((295 - ${#folder}))))
[ ${#long} -eq 296 ] || fail "the long name is ${#long} characters"
click "$main" "${REPORT[@]}"
choose "$long"
wait_for "$PATIENCE" message_id >/dev/null || fail "no message about the long name"
message_on_screen || fail "the message about the long name leaves the screen"
answer Return
mkdir "$folder"
printf older >"$long.pdf"
click "$main" "${REPORT[@]}"
choose "$long"
wait_for "$PATIENCE" message_id >/dev/null || fail "no question about the long name"
message_on_screen || fail "the question about the long name leaves the screen"
answer Escape
[ "$(cat "$long.pdf")" = older ] || fail "a declined question replaced the report"

press "$main" ctrl+q
expect_exit 0
logged "The report $OUT/bare.pdf has no picture: the screenshot cannot be written to $WORK/shots/: Not a directory" ||
    fail "no line for the missing picture"
logged "The report cannot be written to $OUT/pipe.pdf: Not a regular file" ||
    fail "no line for the FIFO"
logged "The report cannot be written to $long.pdf: No such file or directory" ||
    fail "no line for the long name"
[ "$(ls "$OUT" | wc -l)" -eq 3 ] || fail "unexpected files: $(ls "$OUT")"
echo PASS
