#!/usr/bin/env bash
# readme_picture_test.sh SOURCE_DIR BUILD: the README's picture script still shows what the
# README says: the whole main window with the heat map, the profile window (its red and blue end
# bars) and the details panel (white text on black at the right).
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
picture=$work/viewer.png
"$1/tools/readme-picture.sh" "$2" "$picture" >"$work/log" 2>&1 || fail "$(cat "$work/log")"

# count X Y W H CONDITION: the pixels of that part of the picture meeting the condition.
count() {
    convert "$picture" -crop "$3x$4+$1+$2" +repage -fx "$5 ? 1 : 0" \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
[ "$(identify -format "%wx%h" "$picture")" = 1280x800 ] || fail "not the main window"
[ "$(count 150 25 780 500 "g > 0.4 && b < 0.3")" -gt 1000 ] || fail "no heat map"
[ "$(count 150 550 910 250 "r > 0.9 && g < 0.1 && b < 0.1")" -gt 500 ] || fail "no red end bar"
[ "$(count 150 550 910 250 "b > 0.9 && r < 0.1 && g < 0.1")" -gt 500 ] || fail "no blue end bar"
[ "$(count 1060 25 220 775 "r > 0.9 && g > 0.9 && b > 0.9")" -gt 200 ] || fail "no details"
echo PASS
