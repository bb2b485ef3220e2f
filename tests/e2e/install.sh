#!/usr/bin/env bash
# Installs the build into a temporary prefix as `cmake --install` does for a user, and checks the
# installed tree as a desktop sees it: the program, started from the prefix outside the build
# tree, finds its icons and font in the prefix's data folder; the menu entry is valid and opens
# results; the MIME description is valid and, in a MIME database built from it, tells results
# from other ".res" files by their header.
# Arguments after the common ones: the write-results tool, cmake, the build folder.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"
# shellcheck source=tests/e2e/desktop_lib.sh
source "$(dirname "$0")/desktop_lib.sh"

for file in bin/zelvar-reader share/zelvar-reader/resources/Fonts/arial.ttf \
    share/zelvar-reader/resources/Icons/open.png \
    share/zelvar-reader/resources/Logos/KQ-Logo-white.png \
    share/applications/zelvar-reader.desktop share/mime/packages/zelvar-reader.xml; do
    [ -s "$PREFIX/$file" ] || fail "$file is not installed"
done
for size in 48 128 256; do
    icon=$SHARE/icons/hicolor/${size}x$size/apps/zelvar-reader.png
    [ "$(identify -format "%wx%h" "$icon")" = "${size}x$size" ] ||
        fail "no $size-pixel icon in the hicolor theme"
done

# The menu entry: no errors, warnings or hints (two main categories would be one).
entry=$SHARE/applications/zelvar-reader.desktop
desktop-file-validate "$entry" >"$WORK/validate.log" 2>&1 || fail "$(cat "$WORK/validate.log")"
[ ! -s "$WORK/validate.log" ] || fail "the desktop entry is not clean: $(cat "$WORK/validate.log")"
grep -qx "Exec=zelvar-reader %f" "$entry" || fail "the entry does not pass the file"
grep -Eqx "Categories=Science;(.*;)?" "$entry" || fail "the entry is not in Science"
# The manual page says what --help says: every option and what it does.
manual=$(gzip -dc "$PREFIX/share/man/man1/zelvar-reader.1.gz" | sed 's/\\-/-/g') ||
    fail "no manual page"
"$PREFIX/bin/zelvar-reader" --help >"$WORK/help.txt" || fail "--help failed"
while read -r first rest; do
    [[ "$first" == -* ]] || continue
    for option in $first ${rest%%  *}; do
        option=${option%,}
        [[ "$option" == -* ]] || continue
        grep -q -F -e "$option" <<<"$manual" || fail "the manual page does not name $option"
    done
    grep -q -F -e "${rest##*  }" <<<"$manual" || fail "the manual page does not say \"${rest##*  }\""
done < <(sed -n '/^  /p' "$WORK/help.txt")
for variable in ZELVAR_STORE ZELVAR_CONFIG_DIR ZELVAR_PROJECTS_DIR ZELVAR_SCREENSHOTS_DIR; do
    grep -q -F "$variable" <<<"$manual" || fail "the manual page does not name $variable"
done
for file in copyright changelog.Debian.gz; do
    [ -s "$SHARE/doc/zelvar-reader/$file" ] || fail "the $file document is not installed"
done

# The prefix as a user's own data folder (as ~/.local is), with the system's MIME database for
# the other types; GIO (the file managers' library, and xdg-mime on such a desktop) reads both.
xmllint --noout "$SHARE/mime/packages/zelvar-reader.xml" || fail "the MIME description is no XML"
export XDG_DATA_HOME=$SHARE XDG_DATA_DIRS=/usr/share XDG_CURRENT_DESKTOP=GNOME
build_databases

# Files that are results, and files that are not, whatever their names say.
cp "$RESULTS/slope.res" "$WORK/renamed.dat"
printf 'not a result, only named like one\n' >"$WORK/text.res"
cp "$SHARE/icons/hicolor/256x256/apps/zelvar-reader.png" "$WORK/picture.res"
# The number type of a result, then a negative width: no result has one.
{ printf '\371\377\377\377\377\377\377\377'; head -c 1000 /dev/zero; } >"$WORK/negative.res"
printf '[gd_resource type="Resource" format=3]\n' >"$WORK/engine.res"
while read -r file expected; do
    if [ "$expected" = result ]; then
        is_result "$file" || fail "$file is $(xdg-mime query filetype "$file"), not a result"
    else
        ! is_result "$file" || fail "$file is taken for a result"
    fi
done <<CASES
$RESULTS/slope.res result
$RESULTS/slope16.res result
$WORK/renamed.dat result
$WORK/text.res other
$WORK/picture.res other
$WORK/negative.res other
$WORK/engine.res other
CASES
opens_results || fail "results are not opened with the viewer"

# The installed program, started from a folder outside the build tree as the menu entry starts
# it, on a result: it names the prefix's data folder, shows its window icon and draws texts.
APP=$PREFIX/bin/zelvar-reader
cd "$WORK"
start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/installed.png"
logged "RESOURCE DIRECTORY: $SHARE/zelvar-reader" || fail "the resources are not the prefix's"
logged "Error: FreeType failed to load font" && fail "the installed program has no font"
# The window's icon is set from the icon file only when that was read.
xprop -id "$main" _NET_WM_ICON >"$WORK/icon.txt"
grep -q "Icon (48 x 48)" "$WORK/icon.txt" || fail "the window has no icon"
[ "$(name_corner_dark "$WORK/installed.png")" -gt 20 ] || fail "no file name is drawn"
press "$main" ctrl+q
expect_exit 0
echo PASS
