#!/usr/bin/env bash
# zelvar-reader --stats FILE... without a display: a CSV header and one line per readable result
# on standard output, with nothing else; why a file cannot be read on standard error (an invalid
# file's fault in the words of the viewer's message); every other file still listed; exit status
# 1 when a file could not be read, 0 when all could, 2 for a command line it cannot use. Output
# that cannot be written (a full disk) is status 1 and its reason, for --help and --version too.
# shellcheck source=tests/e2e/command_lib.sh
source "$(dirname "$0")/command_lib.sh"

status=0
"$APP" --stats slope.res truncated.res slope16.res >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status with a truncated file"
[ "$(cat "$WORK/err")" = "truncated.res: Invalid file: Its grid of 384 x 288 64-bit samples needs 884736 bytes after the header; the file has 442368." ] ||
    fail "unexpected standard error: $(cat "$WORK/err")"
[ "$(wc -l <"$WORK/out")" -eq 3 ] || fail "not a header and two lines"
[ "$(head -n 1 "$WORK/out")" = "file,width,height,points,mean,Sa,Sq,Sp,Sv,Sz,Ssk,Sku" ] ||
    fail "unexpected header"

# slope.res: 384 columns of 0.1 µm steps, 288 equal rows. The same heights as 16-bit samples give
# the same numbers.
line64=$(grep '^slope.res,' "$WORK/out") || fail "no line for slope.res"
line16=$(grep '^slope16.res,' "$WORK/out") || fail "no line for slope16.res"
[ "${line64#slope.res,}" = "${line16#slope16.res,}" ] || fail "the 16-bit result differs"
awk -F, -v CONVFMT=%.17g '{
    n = 384
    sq = 0.1 * sqrt((n * n - 1) / 12)
    kurtosis = 3 - 6 * (n * n + 1) / (5 * (n * n - 1))
    split("384 288 110592 19.15 9.6 " sq " 19.15 19.15 38.3 0 " kurtosis, want, " ")
    for (i = 2; i <= 12; ++i) {
        d = $i - want[i - 1]
        if (d < 0) d = -d
        if (d > 1e-9 * (1 + (want[i - 1] < 0 ? -want[i - 1] : want[i - 1]))) {
            print "column " i ": " $i " instead of " want[i - 1]
            exit 1
        }
    }
}' <<<"$line64" || fail "unexpected statistics: $line64"

# A 64-bit grid of 4 x 3 whose file holds 2 bytes a sample is refused, not read as zeros.
status=0
"$APP" --stats cut64.res >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status for a 64-bit grid cut to 16 bits a sample"
[ "$(cat "$WORK/err")" = "cut64.res: Invalid file: Its grid of 4 x 3 64-bit samples needs 96 bytes after the header; the file has 24." ] ||
    fail "no reason for cut64.res: $(cat "$WORK/err")"

# Output that cannot be written is a failure with its reason, for the table, the usage and the
# versions alike.
for arguments in "--stats slope.res" --help --version; do
    status=0
    # shellcheck disable=SC2086 # the options are split on purpose
    "$APP" $arguments >/dev/full 2>"$WORK/err" || status=$?
    [ "$status" -eq 1 ] || fail "exit status $status of $arguments on a full disk"
    [ "$(cat "$WORK/err")" = "zelvar-reader: standard output: No space left on device" ] ||
        fail "no reason for the full disk of $arguments"
done

"$APP" --stats slope.res >"$WORK/out" 2>"$WORK/err" || fail "exit status $? with a good file"
[ ! -s "$WORK/err" ] || fail "standard error for a good file"
status=0
"$APP" --stats >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" -eq 2 ] || fail "exit status $status without a file"
[ "$(head -n 1 "$WORK/err")" = "zelvar-reader: --stats needs at least one file" ] || fail "no reason"
echo PASS
