#!/usr/bin/env bash
# Ctrl+S writes a byte-identical copy of the open result under the typed name with ".res"
# appended, starting in "Saved Files" under the home folder (no USERPROFILE here). Replacing a
# file is asked about under the name really written; the open result itself is never replaced,
# and with no result open nothing is written.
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
choose "$OUT/nothing"
press "$main" ctrl+q
expect_exit 0
[ ! -e "$OUT/nothing.res" ] && [ ! -e "$OUT/nothing" ] || fail "a copy was written with no result"
grep -q -x -F "No result is open: nothing saved" "$WORK/out" || fail "no line for the refusal"
[ -d "$HOME/Documents/Zelvar_Reader/Saved Files" ] || fail "no Saved Files folder under HOME"

start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/slope.png"
shows_heat_map "$WORK/slope.png" || fail "the result is not shown"

press "$main" ctrl+s
choose "$OUT/copy"
settle
cmp "$OUT/copy.res" "$RESULTS/slope.res" || fail "the copy differs from the result"

# The question names copy.res although the typed name, copy, does not exist.
printf 'older' >"$OUT/copy.res"
press "$main" ctrl+s
choose "$OUT/copy"
answer Escape
settle
[ "$(cat "$OUT/copy.res")" = older ] || fail "a cancelled question replaced the file"
press "$main" ctrl+s
choose "$OUT/copy"
answer Return
settle
cmp -s "$OUT/copy.res" "$RESULTS/slope.res" || fail "the file was not replaced"

# The open result under another spelling: refused without a question.
press "$main" ctrl+s
choose "$RESULTS/./slope"
settle
no_message || fail "asked to replace the open result"

press "$main" ctrl+q
expect_exit 0
cmp "$RESULTS/slope.res" "$WORK/original.res" || fail "the open result was changed"
grep -q -F "filename to save as: $OUT/copy.resdestination: $OUT/copy.res" "$WORK/out" ||
    fail "no destination line"
grep -q -x -F "source: $RESULTS/slope.res" "$WORK/out" || fail "no source line"
[ "$(count_lines "Copy saved")" -eq 2 ] || fail "expected two copies"
[ "$(count_lines "Cancelled save")" -eq 1 ] || fail "expected one cancelled save"
grep -q -x -F "The copy cannot replace the open result: nothing saved" "$WORK/out" ||
    fail "no line for the refused destination"
echo PASS
