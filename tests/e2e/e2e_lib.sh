# shellcheck shell=bash
# Shared steps of the end-to-end scripts: start the viewer under the test's X server, find its
# windows, drive them with xdotool and wait for the viewer's signals (a window shown or gone, a
# line on its standard output, a file written), polling with a deadline. Nothing waits by time.
# Usage: source e2e_lib.sh; each script gets the viewer's path as $1 and the x-message tool as $2.

# shellcheck source=tests/e2e/script_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/script_lib.sh"

APP=$1
XMESSAGE=$2
MAIN_TITLE="Zelvar Reader Software"

# Seconds to wait for one signal. Only a viewer that hangs or fails runs into it, so it is long
# enough for a machine busy with other work.
PATIENCE=120

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# start_app [ARGS...]: the arguments go to the viewer.
# shellcheck disable=SC2120
start_app() {
    "$APP" "$@" >"$WORK/out" 2>"$WORK/err" &
    APP_PID=$!
}

# Prints the id of the visible window with exactly this title (xdotool matches a regex).
window_id() {
    local pattern
    pattern=$(printf '%s' "$1" | sed 's/[][\\.*^$?+(){}|]/\\&/g')
    xdotool search --onlyvisible --name "^$pattern\$" 2>/dev/null | head -n 1
}

has_window() { [ -n "$(window_id "$1")" ]; }
no_window() { [ -z "$(window_id "$1")" ]; }

# Waits for the window and prints its id.
await_window() {
    wait_for "$PATIENCE" has_window "$1" || fail "no window \"$1\""
    window_id "$1"
}

# Prints "X Y W H" of a window in root coordinates.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

main_geometry_is() {
    local id
    id=$(window_id "$MAIN_TITLE")
    [ -n "$id" ] && [ "$(geometry "$id")" = "$1" ]
}

# Without a window manager a full-screen window is an override-redirect window, which the
# toolkit leaves without a title: find it among the root's children by its geometry.
# Prints the id of a mapped top-level window at "X Y W H".
toplevel_at() {
    local id
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'); do
        if xwininfo -id "$id" | grep -q "Map State: IsViewable" &&
            [ "$(geometry "$id")" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

ended() { ! kill -0 "$1" 2>/dev/null; }
app_running() { ! ended "$APP_PID"; }
app_ended() { ended "$APP_PID"; }

# Waits for the viewer to end and checks its exit status.
expect_exit() {
    wait_for "$PATIENCE" app_ended || fail "the viewer did not end"
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

# Input is sent once the viewer has settled: a window may show before the viewer has finished
# what it does around it (a closed menu gives the keyboard back after it has gone), and input
# sent meanwhile can go astray.

# keys KEYS...: types the keys through the X test extension, to the window that holds the
# keyboard. Keys are not sent to a window itself: a key that maps the window anew (full screen)
# would leave xdotool without a window for the key releases, and keys stuck down repeat.
keys() {
    settle
    xdotool key "$@"
}

# press WINDOW KEYS...: focuses the window and types the keys.
press() {
    settle
    xdotool windowfocus "$1"
    shift
    xdotool key "$@"
}

# click WINDOW X Y: a left click at window coordinates.
click() {
    settle
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

count_lines() {
    grep -c -x -F "$1" "$WORK/out" || true
}
logged() { grep -q -x -F "$1" "$WORK/out"; }

# settle: returns once the viewer has handled everything sent to it so far (the script's own
# keys and clicks included) and what that caused, and shows the result: it sends a sync request,
# which the viewer answers once it has drawn everything and has nothing left to handle. Needs a
# window of the viewer.
SYNCS=0
settle() {
    SYNCS=$((SYNCS + 1))
    "$XMESSAGE" sync "$APP_PID" "$SYNCS" || fail "cannot send the sync request"
    wait_for "$PATIENCE" logged "Idle after sync $SYNCS" || fail "the viewer did not settle"
}

# Prints the id of the open drop-down: the tallest mapped untitled top-level window (the
# highlighted menu title is a short one).
popup_id() {
    local id best='' tallest=0 height
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ && $2 == "(has" {print $1}'); do
        xwininfo -id "$id" | grep -q "Map State: IsViewable" || continue
        height=$(geometry "$id" | cut -d' ' -f4)
        if [ "$height" -gt "$tallest" ] && [ "$height" -gt 25 ]; then
            best=$id
            tallest=$height
        fi
    done
    [ -n "$best" ] && echo "$best"
}
menu_open() { popup_id >/dev/null; }
menu_closed() { ! menu_open; }

# pick_menu ITEM OPEN...: opens a menu of the menu bar with the command OPEN (a click on its
# title, or its key) and picks the item by its underlined letter.
pick_menu() {
    local item=$1
    shift
    "$@"
    wait_for "$PATIENCE" menu_open || fail "the menu did not open"
    keys "$item"
    wait_for "$PATIENCE" menu_closed || fail "picking $item did not close the menu"
}
