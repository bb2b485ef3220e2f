#!/usr/bin/env bash
# A double click on a result in a file manager: the build installed into a prefix that a desktop
# of the test's own reads as a system folder (as the package's /usr is), with the MIME database
# and the menu's cache built as the package's triggers build them. The desktop calls a result a
# result and a ".res" file of other bytes something else, makes the viewer's menu entry the
# default for results, and opening the result as the file managers do it (`gio open`: GIO, their
# library, launches the default application from its entry) starts the viewer, which shows that
# file.
# Arguments after the common ones: the write-results tool, cmake, the build folder.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"
# shellcheck source=tests/e2e/desktop_lib.sh
source "$(dirname "$0")/desktop_lib.sh"

# The user's folders are empty ones of the test; the system's data folders are the prefix's and
# the system's own (for the other types that name files "*.res"). The desktop is one whose
# xdg-utils ask GIO. No session bus: the launch must work from the menu entry alone.
export XDG_DATA_HOME=$WORK/xdg/data XDG_CONFIG_HOME=$WORK/xdg/config
export XDG_DATA_DIRS=$SHARE:/usr/share PATH=$PREFIX/bin:$PATH XDG_CURRENT_DESKTOP=GNOME
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
unset DBUS_SESSION_BUS_ADDRESS
build_databases

# A name with a blank and a letter beyond ASCII, which the entry's %f must pass whole.
mkdir "$WORK/files"
result="$WORK/files/surface é 1.res"
cp "$RESULTS/slope.res" "$result"
printf '[gd_resource type="Resource" format=3]\n' >"$WORK/files/other.res"
is_result "$result" || fail "the result is $(xdg-mime query filetype "$result")"
! is_result "$WORK/files/other.res" || fail "another program's .res is taken for a result"
opens_results || fail "results are not opened with the viewer"

# gio starts the viewer and ends; the viewer writes into the outputs it inherits from gio.
cd "$WORK/files"
gio open "$result" >"$WORK/out" 2>"$WORK/err" || fail "gio open failed"
main=$(await_window "$MAIN_TITLE")
APP_PID=$(xprop -id "$main" _NET_WM_PID | awk '{print $NF}')
[ "$(readlink "/proc/$APP_PID/exe")" = "$PREFIX/bin/zelvar-reader" ] ||
    fail "the window is not the installed viewer's"
wait_for "$PATIENCE" logged "Frame shown" || fail "the result is not shown"
logged ">>(resFile) -- File updated: $result" || fail "another file is shown"
settled_shot "$WORK/opened.png"
shows_heat_map "$WORK/opened.png" || fail "no surface is drawn"
press "$main" ctrl+q
wait_for "$PATIENCE" app_ended || fail "the viewer did not end"
APP_PID=
! grep -q Sanitizer "$WORK/err" || fail "the viewer failed"
echo PASS
