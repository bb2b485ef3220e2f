#!/usr/bin/env bash
# When Ctrl+S saves nothing, a message says why: no result is open (no chooser is shown then), the
# chosen name is the open result under another spelling, its folder does not exist, or it is a
# FIFO (refused at once, without the question whether to replace it, and without waiting for a
# reader). Nothing is written and the open result is never changed.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

OUT=$WORK/copies
mkdir -p "$OUT"
cp "$RESULTS/slope.res" "$WORK/original.res"

start_app
main=$(await_window "$MAIN_TITLE")
press "$main" ctrl+s
answer Return
no_window "$CHOOSER_TITLE" || fail "a save chooser with no result open"
press "$main" ctrl+q
expect_exit 0
grep -q -x -F "No result is open: nothing saved" "$WORK/out" || fail "no line for no result"

start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/now.png"
shows_heat_map "$WORK/now.png" || fail "the result is not shown"
press "$main" ctrl+s
choose "$RESULTS/./slope"
answer Return
press "$main" ctrl+s
choose "$OUT/missing/copy"
answer Return
mkfifo "$OUT/pipe.res"
press "$main" ctrl+s
choose "$OUT/pipe"
answer Return
settle
press "$main" ctrl+q
expect_exit 0

cmp "$RESULTS/slope.res" "$WORK/original.res" || fail "the open result was changed"
[ ! -e "$OUT/missing" ] || fail "the missing folder was made"
grep -q -x -F "The copy cannot replace the open result: nothing saved" "$WORK/out" ||
    fail "no line for the open result as destination"
grep -q -x -F "The copy cannot be written to $OUT/missing/copy.res: No such file or directory" \
    "$WORK/out" || fail "no line for the missing folder"
grep -q -x -F "The copy cannot be written to $OUT/pipe.res: Not a regular file" "$WORK/out" ||
    fail "no line for the FIFO"
[ -p "$OUT/pipe.res" ] || fail "the FIFO was replaced"
! grep -q -F "Copy saved" "$WORK/out" || fail "a copy was saved"
echo PASS
