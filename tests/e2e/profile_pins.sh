#!/usr/bin/env bash
# The profile view in the real viewer: the profile button opens the profile window with its red
# and blue end bars below the view, which shows the red and blue pins; a pin dragged with the
# mouse moves, and the curve and the distance below it change with it; the swap button exchanges
# the pins; closing and opening the profile again puts new pins at the start, and the viewer
# then ends cleanly (under the leak checker in the sanitizer build).
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

# Buttons of the tool column, in main-window coordinates.
profile_button=(77 546)
close_button=(39 546)
swap_button=(114 546)

# area_shot FILE X Y W H: a part of the main window (window coordinates) as PNG.
area_shot() {
    local x y
    read -r x y _ <<<"$(geometry "$MAIN")"
    import -window root -crop "$4x$5+$((x + $2))+$((y + $3))" +repage "$1"
}
# The view left of its colour key, whose red and blue stops would pass for pins.
view_area() { area_shot "$1" 150 25 940 525; }
profile_area() { area_shot "$1" 150 550 1130 250; }

# box FILE COLOUR: "W H X Y" of the pixels of exactly that colour (red or blue), or nothing.
box() {
    local trim
    trim=$("$convert" "$1" -alpha off -fuzz 3% -fill black +opaque "$2" -fill white -opaque "$2" \
        -format "%@" info: 2>/dev/null)
    [[ $trim =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 0
    [ "${BASH_REMATCH[1]}" -gt 1 ] || return 0
    echo "${BASH_REMATCH[@]:1}"
}

# centre BOX: "X Y" of the box's middle.
centre() {
    local w h x y
    read -r w h x y <<<"$1"
    echo $((x + w / 2)) $((y + h / 2))
}

# The red and blue end bars in the profile window, the red and blue pins in the view.
profile_drawn() {
    profile_area "$WORK/profile.png"
    [ -n "$(box "$WORK/profile.png" red)" ] && [ -n "$(box "$WORK/profile.png" blue)" ]
}
pins_shown() {
    view_area "$WORK/view.png"
    [ -n "$(box "$WORK/view.png" red)" ] && [ -n "$(box "$WORK/view.png" blue)" ]
}
# differ A B X Y W H: the two pictures differ in that part.
differ() {
    local changed
    changed=$("$convert" "$1" "$2" -crop "$5x$6+$3+$4" +repage -compose difference -composite \
        -threshold 10% -format "%[fx:mean*w*h]" info:)
    awk -v n="$changed" 'BEGIN { exit !(n > 20) }'
}
near() {
    local ax ay bx by
    read -r ax ay <<<"$1"
    read -r bx by <<<"$2"
    [ $(((ax - bx) * (ax - bx) + (ay - by) * (ay - by))) -le 16 ]
}

start_app "$RESULTS/slope.res"
MAIN=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/opened.png"
shows_heat_map "$WORK/opened.png" || fail "the result is not shown"

click "$MAIN" "${profile_button[@]}"
settle
profile_drawn || fail "the profile window shows no red and blue end bars"
pins_shown || fail "the view shows no red and blue pins"
# The start profile runs down the first column, where the slope is level: a red curve along the
# middle line between the bars.
"$convert" "$WORK/profile.png" -crop 900x40+200+85 +repage "$WORK/curve.png"
[ -n "$(box "$WORK/curve.png" red)" ] || fail "no red curve on the middle line"
view_area "$WORK/start.png"
start_red=$(box "$WORK/start.png" red)
start_blue=$(box "$WORK/start.png" blue)
cp "$WORK/profile.png" "$WORK/before.png"

# Drag the red pin towards the middle of the surface.
read -r px py <<<"$(centre "$start_red")"
read -r sw sh sx sy <<<"$("$convert" "$WORK/start.png" -fx "g > 0.4 && b < 0.3 ? 1 : 0" \
    -format "%@" info: | tr 'x+' '  ')"
mx=$((sx + sw / 2))
my=$((sy + sh / 2))
tx=$((px + (mx - px) / 3))
ty=$((py + (my - py) / 3))
# The toolkit merges the motions it finds queued into one, handled after a release queued behind
# them: the button is let go only once the motion has been handled.
xdotool mousemove --window "$MAIN" $((150 + px)) $((25 + py)) mousedown 1
settle
xdotool mousemove --window "$MAIN" $((150 + tx)) $((25 + ty))
settle
xdotool mouseup 1
settle
view_area "$WORK/view.png"
moved_red=$(box "$WORK/view.png" red)
[ -n "$moved_red" ] && [ "$moved_red" != "$start_red" ] || fail "the dragged pin did not move"
profile_area "$WORK/after.png"
differ "$WORK/after.png" "$WORK/before.png" 200 0 900 230 || fail "the curve did not change"
differ "$WORK/after.png" "$WORK/before.png" 900 225 230 25 || fail "the distance did not change"

# Swap: the red pin stands where the blue one stood, and the profile is read from there.
moved_blue=$(box "$WORK/view.png" blue)
click "$MAIN" "${swap_button[@]}"
settle
profile_area "$WORK/swapped.png"
differ "$WORK/swapped.png" "$WORK/after.png" 0 0 1130 250 || fail "swapping did not change the profile"
view_area "$WORK/view.png"
near "$(centre "$(box "$WORK/view.png" red)")" "$(centre "$moved_blue")" ||
    fail "the red pin is not where the blue one was"

# Closing gives the view its height back; opening again puts new pins at the start.
for round in 1 2 3; do
    click "$MAIN" "${close_button[@]}"
    settle
    profile_area "$WORK/profile.png"
    [ -z "$(box "$WORK/profile.png" red)" ] || fail "round $round: the profile window stayed"
    click "$MAIN" "${profile_button[@]}"
    settle
    profile_drawn || fail "round $round: the profile window did not come back"
    view_area "$WORK/view.png"
    near "$(centre "$(box "$WORK/view.png" red)")" "$(centre "$start_red")" &&
        near "$(centre "$(box "$WORK/view.png" blue)")" "$(centre "$start_blue")" ||
        fail "round $round: the pins are not at the start"
done

press "$MAIN" ctrl+q
expect_exit 0
grep -q "Sanitizer" "$WORK/err" && fail "the sanitizer reported on exit"
echo PASS
