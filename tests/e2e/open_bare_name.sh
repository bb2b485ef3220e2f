#!/usr/bin/env bash
# A result named by a bare file name, with the viewer started in its folder, is shown and finds
# the images of its folder: the "BMPs" menu lists them and picking one chooses that image.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

mkdir -p "$WORK/measurement"
cp "$RESULTS/slope.res" "$WORK/measurement/"
"$convert" -size 384x288 xc:magenta -type TrueColor "BMP3:$WORK/measurement/captured_white.bmp"
cd "$WORK/measurement"

start_app slope.res
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/now.png"
shows_heat_map "$WORK/now.png" || fail "the result named by a bare name is not shown"
press "$main" alt+b
xdotool key Down Return
settle
press "$main" ctrl+q
expect_exit 0

for line in "PATH TO FOLDER: ." "Found Filename: captured_white.bmp" \
    "CHOSEN BITMAP: ./captured_white.bmp"; do
    grep -q -x -F "$line" "$WORK/out" || fail "no line \"$line\""
done
echo PASS
