#!/usr/bin/env bash
# The tool column's view controls on the real viewer: the reset after turning, panning, zooming
# and a scale set by hand gives the picture of the reset before; the heat map off shows the
# folder's camera image without the colour key, and on shows the heat map and the key again;
# manual crop clamps the surface at the height typed into its field, and automatic crop lets it
# go.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

# Share of the view's pixels in the camera image's magenta.
camera_share() {
    "$convert" "$1" -sample 25% -fx "r > 0.6 && b > 0.6 && g < 0.3 ? 1 : 0" -format "%[fx:mean]" info:
}
shows_camera_image() {
    awk -v share="$(camera_share "$1")" 'BEGIN { exit !(share > 0.01) }'
}
shows_no_camera_image() {
    awk -v share="$(camera_share "$1")" 'BEGIN { exit !(share == 0) }'
}

# Share of the colour key's strip, right of the surface, in the key's green to red colours.
key_share() {
    "$convert" "$1" -crop 180x775+940+0 +repage -fx "g > 0.4 && b < 0.3 ? 1 : 0" \
        -format "%[fx:mean]" info:
}
shows_key() {
    awk -v share="$(key_share "$1")" 'BEGIN { exit !(share > 0.01) }'
}
shows_no_key() {
    awk -v share="$(key_share "$1")" 'BEGIN { exit !(share == 0) }'
}

# drag BUTTON FROM_X FROM_Y TO_X TO_Y: a drag in the main window with that mouse button.
drag() {
    xdotool mousemove --window "$main" "$2" "$3" mousedown "$1" \
        mousemove --window "$main" "$((($2 + $4) / 2))" "$((($3 + $5) / 2))" \
        mousemove --window "$main" "$4" "$5" mouseup "$1"
}

# The last height range the surface model logged.
last_line() { grep "^$1" "$WORK/out" | tail -n 1; }

# The slope beside a camera image of its size in magenta, a colour the heat map never shows.
CAMERA=$WORK/camera
mkdir -p "$CAMERA"
cp "$RESULTS/slope.res" "$CAMERA/slope.res"
"$convert" -size 384x288 xc:magenta -type TrueColor "BMP3:$CAMERA/captured_white.bmp"

start_app "$CAMERA/slope.res"
main=$(await_window "$MAIN_TITLE")

click "$main" "${RESET[@]}"
settled_shot "$WORK/reset.png"
drag 1 700 400 820 470
drag 3 600 300 660 340
xdotool click --repeat 2 4
click "$main" "${PLUS[@]}"
settled_shot "$WORK/moved.png"
! same_picture "$WORK/moved.png" "$WORK/reset.png" || fail "turning, panning and zooming changed nothing"
click "$main" "${RESET[@]}"
settled_shot "$WORK/reset-again.png"
same_picture "$WORK/reset-again.png" "$WORK/reset.png" || fail "the reset did not give its picture again"

shows_heat_map "$WORK/reset.png" || fail "no heat map at the start"
shows_no_camera_image "$WORK/reset.png" || fail "the camera image at the start"
shows_key "$WORK/reset.png" || fail "no colour key at the start"
click "$main" "${HEAT_MAP[@]}"
settled_shot "$WORK/camera.png"
shows_camera_image "$WORK/camera.png" || fail "the heat map off does not show the camera image"
shows_no_heat_map "$WORK/camera.png" || fail "the heat map off still shows heat-map colours"
shows_no_key "$WORK/camera.png" || fail "the heat map off still shows the colour key"
click "$main" "${HEAT_MAP[@]}"
settled_shot "$WORK/heat.png"
shows_heat_map "$WORK/heat.png" || fail "the heat map on does not show the heat map"
shows_no_camera_image "$WORK/heat.png" || fail "the heat map on still shows the camera image"
shows_key "$WORK/heat.png" || fail "the heat map on does not show the colour key again"

# The slope rises from 0 to 38.3.
[ "$(last_line "zMax: ")" = "zMax: 38.3" ] || fail "unexpected height range: $(last_line "zMax: ")"
click "$main" "${CROP[@]}"
settle
click "$main" "${CROP_MAX[@]}"
press "$main" ctrl+a 1 2
settled_shot "$WORK/cropped.png"
logged "CROP MAX: 12" || fail "the typed maximum was not taken"
[ "$(last_line "zMax: ")" = "zMax: 12" ] || fail "the surface is not clamped: $(last_line "zMax: ")"
! same_picture "$WORK/cropped.png" "$WORK/heat.png" || fail "the clamp changed nothing"
click "$main" "${CROP[@]}"
settled_shot "$WORK/uncropped.png"
[ "$(last_line "zMax: ")" = "zMax: 38.3" ] || fail "automatic crop kept the clamp"
same_picture "$WORK/uncropped.png" "$WORK/heat.png" || fail "automatic crop did not restore the picture"

press "$main" ctrl+q
expect_exit 0
echo PASS
