#!/usr/bin/env bash
# The profile beside the details panel on the real viewer, and the report over both views: the
# info button narrows the view by the panel's width; the profile then opens below a view of that
# width and takes the same width itself; the report's picture is the view and the profile below
# it as the screen shows them, still drawn 640 x 400 points on the page; closing the profile gives the view its height back beside the
# panel, and hiding the panel gives it the full width again.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"
# shellcheck source=tests/e2e/report_lib.sh
source "$(dirname "$0")/report_lib.sh"

OUT=$WORK/reports
mkdir -p "$OUT"

# "X Y W H" in the main window of each of its shown child windows, one a line.
shown_children() {
    local id
    for id in $(xwininfo -children -id "$main" | awk '$1 ~ /^0x/ {print $1}'); do
        xwininfo -id "$id" | awk '/Map State:/ {shown = $NF == "IsViewable"}
            /Relative upper-left X/ {x = $NF} /Relative upper-left Y/ {y = $NF}
            /Width:/ {w = $NF} /Height:/ {h = $NF} END {if (shown) print x, y, w, h}'
    done
}
# shows RECT...: a shown child window at each "X Y W H".
shows() {
    local children rect
    children=$(shown_children)
    for rect in "$@"; do
        grep -q -x -F "$rect" <<<"$children" || fail "no window at $rect among: $children"
    done
}
# no_child_at RECT: no shown child window at "X Y W H".
no_child_at() {
    ! grep -q -x -F "$1" <<<"$(shown_children)" || fail "a window still at $1"
}

# RMSE of two pictures of one size, as a share of the full range.
difference() {
    compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}

VIEW_BESIDE_PANEL="150 25 910 775"
PANEL="1060 25 220 775"
SHORT_VIEW="150 25 910 525"
PROFILE_BELOW="150 550 910 250"

start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settle
shows "150 25 1130 775"

click "$main" "${INFO[@]}"
settle
shows "$VIEW_BESIDE_PANEL" "$PANEL"

click "$main" "${PROFILE[@]}"
settle
shows "$SHORT_VIEW" "$PROFILE_BELOW" "$PANEL"
screen_area "$WORK/profile.png" 150 550 910 250
{ has_colour "$WORK/profile.png" red && has_colour "$WORK/profile.png" blue; } ||
    fail "the profile window shows no red and blue end bars"

# The picture: the view without its five leftmost columns, and the profile below it.
click "$main" "${REPORT[@]}"
choose "$OUT/profile"
wait_for "$PATIENCE" logged "Report saved: $OUT/profile.pdf" || fail "no report saved"
images=$(pdfimages -list "$OUT/profile.pdf" | tail -n +3)
[ "$(wc -l <<<"$images")" -eq 1 ] || fail "not one image: $images"
read -r _ _ type width height _ _ _ encoding _ <<<"$images"
[ "$type $width $height $encoding" = "image 905 775 jpeg" ] || fail "unexpected image: $images"
drawn_640_by_400 "$images" || fail "the picture is not drawn 640 x 400 points: $images"
[ "$(shots)" -eq 1 ] || fail "expected one screenshot: $(ls "$SHOTS")"
shot=$(find "$SHOTS" -name '*.jpg')
settle
screen_area "$WORK/screen.png" 155 25 905 775
"$convert" "$shot" -crop 905x250+0+525 +repage "$WORK/shot-profile.png"
{ has_colour "$WORK/shot-profile.png" red && has_colour "$WORK/shot-profile.png" blue; } ||
    fail "the picture shows no profile below the view"
awk -v d="$(difference "$shot" "$WORK/screen.png")" 'BEGIN { exit !(d != "" && d < 0.05) }' ||
    fail "the picture is not what the screen shows: $(difference "$shot" "$WORK/screen.png")"

click "$main" "${NO_PROFILE[@]}"
settle
logged "SHOWN" || fail "closing the profile did not find the panel shown"
shows "$VIEW_BESIDE_PANEL" "$PANEL"
no_child_at "$PROFILE_BELOW"

click "$main" "${INFO[@]}"
settle
shows "150 25 1130 775"
no_child_at "$PANEL"

press "$main" ctrl+q
expect_exit 0
echo PASS
