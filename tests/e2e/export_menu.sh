#!/usr/bin/env bash
# The File menu's exports on the real viewer. "Export Heights..." writes the open surface of a
# result with holes and non-square pixels in the format of the chosen name, read back on its own
# by tests/reference/read_exports.py with numpy; a name without a known extension is refused with
# a message and writes nothing, and so is a symbolic link at the chosen name. "Export
# Picture..." writes what the screen shows of the view (and of the profile below it while that
# is open) as a PNG of the screen's pixels, ".png" appended, and writes no report and no
# screenshot. Each export is confirmed on the view ("Heights saved: NAME"), which the next picture
# leaves out. The report's capture is on the clipboard as image/png as well as image/bmp, the same
# picture in both.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

PYTHON=$4
READER=$5

# The File menu opens with a click on its title: alt+f is the full-screen shortcut.
file_menu() { pick_menu "$1" click "$main" 20 12; }
# without_notes PNG OUT: the capture area without the view's notes in its upper left corner,
# where the screen confirms the export that the picture, taken before, does not show.
without_notes() { "$convert" "$1" -fill black -draw "rectangle 0,0 700,90" "$2"; }
# picture_shows_screen PNG: the exported picture is a PNG of the capture area's size (the view
# without its five leftmost columns, and the profile below it) whose pixels are those the screen
# shows there, and the screen confirms it.
picture_shows_screen() {
    [ "$(identify -format "%m %w %h" "$1")" = "PNG 1125 775" ] ||
        fail "unexpected picture: $(identify "$1")"
    settle
    logged "Notice: Picture saved: $1" || fail "the view does not confirm $1"
    screen_area "$WORK/screen.png" 155 25 1125 775
    without_notes "$1" "$WORK/picture-part.png"
    without_notes "$WORK/screen.png" "$WORK/screen-part.png"
    same_picture "$WORK/picture-part.png" "$WORK/screen-part.png" ||
        fail "$1 is not what the screen shows"
}
offers() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q -x "$1"; }

cd "$WORK"
start_app "$RESULTS/holes.res"
main=$(await_window "$MAIN_TITLE")
settle

for name in heights.gsf heights.csv heights.npy; do
    file_menu h
    choose "$WORK/$name"
    wait_for "$PATIENCE" logged "Heights exported: $WORK/$name" || fail "$name not exported"
    logged "Notice: Heights saved: $name" || fail "the view does not confirm $name"
done
"$PYTHON" "$READER" "$RESULTS/holes.res" heights.gsf heights.csv heights.npy ||
    fail "the exports do not hold the open surface"

file_menu h
choose "$WORK/heights.txt"
answer Return
logged "The heights cannot be written: $WORK/heights.txt: unknown format: the name must end in .gsf, .csv or .npy" ||
    fail "no reason for the unknown extension"
[ ! -e heights.txt ] || fail "a file was written without a format"

# A symbolic link at the chosen name is refused before any question; the file it points to
# stays as it was.
cp heights.csv before.csv
ln -s heights.csv link.csv
file_menu h
choose "$WORK/link.csv"
answer Return
logged "The heights cannot be written: $WORK/link.csv: Is a symbolic link" ||
    fail "no reason for the link"
cmp -s heights.csv before.csv && [ -L link.csv ] || fail "the export followed the link"

file_menu p
choose "$WORK/view"
wait_for "$PATIENCE" logged "Picture exported: $WORK/view.png" || fail "no picture exported"
picture_shows_screen view.png

click "$main" "${PROFILE[@]}"
settle
file_menu p
choose "$WORK/profile.PNG"
wait_for "$PATIENCE" logged "Picture exported: $WORK/profile.PNG" || fail "no picture with the profile"
picture_shows_screen profile.PNG
"$convert" profile.PNG -crop 1125x250+0+525 +repage "$WORK/profile-part.png"
{ has_colour "$WORK/profile-part.png" red && has_colour "$WORK/profile-part.png" blue; } ||
    fail "the picture shows no profile below the view"
[ ! -e "$SHOTS" ] && [ ! -e debug-report.txt ] || fail "the picture export wrote a report's files"

# The report's capture on the clipboard while its chooser is open, in both forms.
click "$main" "${REPORT[@]}"
chooser=$(await_window "$CHOOSER_TITLE")
offers image/png || fail "the clipboard offers no PNG: $(xclip -selection clipboard -t TARGETS -o)"
offers image/bmp || fail "the clipboard offers no BMP"
xclip -selection clipboard -t image/png -o >clip.png
xclip -selection clipboard -t image/bmp -o >clip.bmp
[ "$(identify -format "%m %w %h" clip.png)" = "PNG 1125 775" ] || fail "unexpected clipboard PNG"
same_picture clip.png clip.bmp || fail "the clipboard's PNG and BMP differ"
press "$chooser" Escape
wait_for "$PATIENCE" no_window "$CHOOSER_TITLE" || fail "the chooser did not close"

press "$main" ctrl+q
expect_exit 0
echo PASS
