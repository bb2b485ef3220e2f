#!/usr/bin/env bash
# The viewer under a file-size limit far below a report, its screenshot and the result: PDF
# REPORT and Save Copy as fail like on a full disk instead of ending the viewer. The replaced
# report stays byte for byte, no part of a report, screenshot or copy is left, each message names
# the file and says "File too large", and the viewer goes on and ends normally.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

OUT=$WORK/out-files
mkdir -p "$OUT"
printf older >"$OUT/old.pdf"
cat >"$WORK/limited.sh" <<SCRIPT
#!/usr/bin/env bash
# Starts the viewer limited to files of 1 KiB. Its output goes through pipes, which the limit
# does not touch, to the files that start_app chose; exec keeps the process id.
exec > >(cat) 2> >(cat >&2)
ulimit -f 1
exec "$APP" "\$@"
SCRIPT
chmod +x "$WORK/limited.sh"
APP=$WORK/limited.sh

[ "$(stat -c %s "$RESULTS/slope.res")" -gt 1024 ] || fail "the result fits the limit"

cd "$WORK"
start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settle

click "$main" "${REPORT[@]}"
choose "$OUT/old"
replace_then_answer
click "$main" "${REPORT[@]}"
choose "$OUT/new"
answer Return
press "$main" ctrl+s
choose "$OUT/copy"
answer Return
settle

press "$main" ctrl+q
expect_exit 0
[ "$(cat "$OUT/old.pdf")" = older ] || fail "the old report was changed"
[ "$(ls -A "$OUT")" = old.pdf ] || fail "something was left behind: $(ls -A "$OUT")"
[ -z "$(ls -A "$SHOTS")" ] || fail "a part of a screenshot was left: $(ls -A "$SHOTS")"
for name in old new; do
    logged "The report cannot be written to $OUT/$name.pdf: File too large" ||
        fail "no line for $name.pdf"
done
logged "The copy cannot be written to $OUT/copy.res: File too large" || fail "no line for the copy"
echo PASS
