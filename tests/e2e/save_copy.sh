#!/usr/bin/env bash
# Ctrl+S writes a byte-identical copy of the open result under the typed name, with ".res"
# appended unless it ends in it. The chooser starts in "Saved Files" under the home folder (no
# USERPROFILE here), made by the first save, and offers "Untitled". Replacing a file is asked
# about under the name really written.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

OUT=$WORK/copies
mkdir -p "$OUT"

start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/slope.png"
shows_heat_map "$WORK/slope.png" || fail "the result is not shown"

# The offered name confirmed as it is.
SAVED="$HOME/Documents/Zelvar_Reader/Saved Files"
press "$main" ctrl+s
press "$(await_window "$CHOOSER_TITLE")" Return
wait_for "$PATIENCE" no_window "$CHOOSER_TITLE" || fail "the chooser did not close"
settle
cmp "$SAVED/Untitled.res" "$RESULTS/slope.res" || fail "no copy as Untitled.res in Saved Files"

press "$main" ctrl+s
choose "$OUT/copy"
settle
cmp "$OUT/copy.res" "$RESULTS/slope.res" || fail "the copy differs from the result"
logged "Notice: Copy saved: copy.res" || fail "the view does not confirm the copy"

# A typed name that ends in ".res", in any letter case, is written as it is.
press "$main" ctrl+s
choose "$OUT/typed.RES"
settle
[ -e "$OUT/typed.RES" ] || fail "no typed.RES written"
[ ! -e "$OUT/typed.RES.res" ] || fail "\".res\" appended to a name that ends in it"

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

press "$main" ctrl+q
expect_exit 0
grep -q -F "filename to save as: $OUT/copy.resdestination: $OUT/copy.res" "$WORK/out" ||
    fail "no destination line"
grep -q -x -F "source: $RESULTS/slope.res" "$WORK/out" || fail "no source line"
[ "$(count_lines "Copy saved")" -eq 4 ] || fail "expected four copies"
# The folder is made by the first of the five saves and found by the others.
[ "$(count_lines "CANNOT ACCESS: $SAVED")" -eq 1 ] || fail "no line for the missing folder"
[ "$(count_lines "CHECK: 1")" -eq 1 ] || fail "no line for the folder made"
[ "$(count_lines "$SAVED exists")" -eq 4 ] || fail "expected four lines for the folder found"
[ "$(count_lines "Updated DIRECTORY IS: $SAVED")" -eq 5 ] || fail "expected five start folders"
[ "$(count_lines "Cancelled save")" -eq 1 ] || fail "expected one cancelled save"
echo PASS
