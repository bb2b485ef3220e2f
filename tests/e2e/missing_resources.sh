#!/usr/bin/env bash
# Started from a folder without resources/, the viewer comes up without its images and still
# runs; its folder is the one the executable lies in. Without the font it still draws a result:
# the surface, the colour key and the axes, only no text.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

FULL_APP=$APP
mkdir "$WORK/bare"
cp "$APP" "$WORK/bare/zelvar-reader"
APP=$WORK/bare/zelvar-reader

start_app
id=$(await_window "$MAIN_TITLE")
press "$id" ctrl+q
expect_exit 0
[ "$(count_lines "EXE DIRECTORY: $WORK/bare/zelvar-reader")" -eq 1 ] ||
    fail "the program path is not the copy's"

# 1 when the colour key's top end, just below its top edge, is red.
key_top_red() {
    "$convert" "$1" -crop 1x1+978+119 +repage -fx "r > 0.8 && g < 0.2 && b < 0.2 ? 1 : 0" \
        -format "%[fx:int(mean)]" info:
}
# Dark pixels left of the key and below the file name: the black axis boxes.
scene_dark() {
    "$convert" "$1" -crop 940x715+0+60 +repage -fx "max(r, max(g, b)) < 0.1 ? 1 : 0" \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
# The result as the viewer at $APP shows it: its view shot in FILE.
show_slope() {
    start_app "$RESULTS/slope.res"
    main=$(await_window "$MAIN_TITLE")
    settled_shot "$1"
    press "$main" ctrl+q
    expect_exit 0
}

show_slope "$WORK/without_font.png"
logged "Error: FreeType failed to load font" || fail "no message for the missing font"
shows_heat_map "$WORK/without_font.png" || fail "the surface is not drawn without the font"
[ "$(key_top_red "$WORK/without_font.png")" -eq 1 ] || fail "no colour key without the font"
[ "$(scene_dark "$WORK/without_font.png")" -gt 0 ] || fail "no axes without the font"
[ "$(name_corner_dark "$WORK/without_font.png")" -eq 0 ] ||
    fail "text is drawn without the font"

APP=$FULL_APP
show_slope "$WORK/with_font.png"
logged "Error: FreeType failed to load font" && fail "the font is missing from the build"
[ "$(name_corner_dark "$WORK/with_font.png")" -gt 20 ] || fail "no file name with the font"
echo PASS
