#!/usr/bin/env bash
# Ctrl+S writes a byte-identical copy of the open result under the typed name, with ".res"
# appended unless it ends in it. Replacing a file is asked about under the name really written.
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
[ "$(count_lines "Copy saved")" -eq 3 ] || fail "expected three copies"
[ "$(count_lines "Cancelled save")" -eq 1 ] || fail "expected one cancelled save"
echo PASS
