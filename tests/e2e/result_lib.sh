# shellcheck shell=bash
# shellcheck disable=SC2034 # The tool column's places and SHOTS are for the scripts.
# Shared steps of the scripts that open and save results, sourced after e2e_lib.sh. The scripts
# get the write-results tool as $3; the results it writes lie in $RESULTS. The viewer shows the
# toolkit's own file chooser (a GTK dialog, where one is installed, takes a typed path
# differently).

WRITE_RESULTS=$3
RESULTS=$WORK/results
CHOOSER_TITLE="Choose File"
# Centres of the tool column's controls in the main window (the column lies at (2, 25)).
HEAT_MAP=(77 202)
RESET=(77 264)
PLUS=(137 348)
SCALE_FIELD=(77 348)
CROP_MAX=(42 390)
CROP=(117 411)
REPORT=(77 484)
PROFILE=(77 546)
NO_PROFILE=(39 546)
INFO=(77 608)
# Where the viewer saves the reports' pictures unless ZELVAR_SCREENSHOTS_DIR names a folder.
SHOTS=$HOME/Documents/Zelvar_Reader/Screenshots
convert=/usr/bin/convert

"$WRITE_RESULTS" "$RESULTS" || fail "cannot write the results"

mkdir -p "$HOME/.fltk/fltk.org"
cat >"$HOME/.fltk/fltk.org/fltk.prefs" <<'PREFS'
; FLTK preferences file format 1.0
; vendor: fltk.org
; application: fltk

[.]

[./options]

FNFCUsesGTK:0
PREFS

# view_shot FILE: the view area (beside the tool column and clear of its outline, under the menu
# bar) as PNG.
view_shot() {
    local x y
    read -r x y _ <<<"$(geometry "$(window_id "$MAIN_TITLE")")"
    import -window root -crop "1120x775+$((x + 160))+$((y + 25))" +repage "$1"
}

# screen_area FILE X Y W H: a part of the main window (window coordinates) as PNG.
screen_area() {
    local x y
    read -r x y _ <<<"$(geometry "$(window_id "$MAIN_TITLE")")"
    import -window root -crop "$4x$5+$((x + $2))+$((y + $3))" +repage "$1"
}

# has_colour FILE COLOUR: some pixels of about that colour.
has_colour() {
    local count
    count=$("$convert" "$1" -alpha off -fuzz 20% -fill white -opaque "$2" -fill black +opaque white \
        -format "%[fx:mean*w*h]" info:)
    awk -v n="$count" 'BEGIN { exit !(n > 20) }'
}

# settled_shot FILE: a view shot once the viewer has settled.
settled_shot() {
    settle
    view_shot "$1"
}

# Dark pixels in a view shot's top-left corner, where the file name stands.
name_corner_dark() {
    "$convert" "$1" -crop 300x40+0+0 +repage -fx "max(r, max(g, b)) < 0.1 ? 1 : 0" \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}

same_picture() {
    [ "$("$convert" "$1" "$2" -compose difference -composite -format "%[fx:maxima]" info:)" = 0 ]
}

# Share of the view's pixels in the heat map's green to orange colours, left of the colour key.
heat_share() {
    "$convert" "$1" -crop 940x775+0+0 +repage -sample 25% -fx "g > 0.4 && b < 0.3 ? 1 : 0" \
        -format "%[fx:mean]" info:
}
shows_heat_map() {
    awk -v share="$(heat_share "$1")" 'BEGIN { exit !(share > 0.01) }'
}
shows_no_heat_map() {
    awk -v share="$(heat_share "$1")" 'BEGIN { exit !(share == 0) }'
}

clipboard_holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }

# choose PATH: pastes PATH into the open chooser's file name (typing would race the chooser's
# completion), deletes what the completion appended (copy completes to copy.res when that exists)
# and confirms it. The clipboard is served by an xclip that ends after two transfers: the check
# that it holds PATH, then the viewer's paste; so once it has ended, the pasted text is queued
# for the viewer ahead of the keys that follow.
choose() {
    local id clip
    id=$(await_window "$CHOOSER_TITLE")
    printf %s "$1" | xclip -selection clipboard -quiet -loops 2 >/dev/null 2>&1 &
    clip=$!
    wait_for "$PATIENCE" clipboard_holds "$1" || fail "the clipboard does not hold $1"
    press "$id" End shift+Home ctrl+v
    wait_for "$PATIENCE" ended "$clip" || fail "the viewer did not paste"
    wait "$clip" || true
    keys Delete Return
    wait_for "$PATIENCE" no_window "$CHOOSER_TITLE" || fail "the chooser did not close"
}

# Prints the id of the shown message box (alert or question): a toolkit window without a title,
# 420 pixels wide or wider for a long text, and less than 200 high. No menu is open meanwhile.
message_id() {
    local id width height
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ && $2 == "(has" && /"FLTK"/ {print $1}'); do
        xwininfo -id "$id" | grep -q "Map State: IsViewable" || continue
        read -r _ _ width height <<<"$(geometry "$id")"
        if [ "$width" -ge 420 ] && [ "$height" -lt 200 ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
no_message() { ! message_id >/dev/null; }

# answer KEY: waits for the message box and answers it with KEY (Return takes the default
# button, Escape cancels).
answer() {
    local id
    wait_for "$PATIENCE" message_id >/dev/null || fail "no message box"
    id=$(message_id)
    press "$id" "$1"
    wait_for "$PATIENCE" no_message || fail "the message box stayed"
}

other_message() {
    local id
    id=$(message_id) && [ "$id" != "$1" ]
}

# replace_then_answer: answers the question whether to replace a file with Return ("Replace"),
# waits for the message that follows it at once in a new window, and answers that with Return.
replace_then_answer() {
    local question
    wait_for "$PATIENCE" message_id >/dev/null || fail "no question whether to replace"
    question=$(message_id)
    press "$question" Return
    wait_for "$PATIENCE" other_message "$question" || fail "no message after replacing"
    answer Return
}

# on_small_disk SIZE <<PREPARE: the viewer starts in a mount namespace of its own, in which a file
# system of SIZE is mounted at $DISK and the shell commands on standard input (with DISK and WORK
# set) are run on it first; exec keeps the process id that start_app took. Where mounting is
# refused (it needs root) the script says so and is counted as skipped (exit status 77); the unit
# tests inject the same failures through the platform's write calls.
on_small_disk() {
    DISK=$WORK/disk
    mkdir -p "$DISK"
    if ! unshare --mount --propagation private mount -t tmpfs -o "size=$1" tmpfs "$DISK" \
        2>/dev/null; then
        echo "SKIP: cannot mount a small file system here (needs root)"
        exit 77
    fi
    cat >"$WORK/prepare_disk.sh"
    cat >"$WORK/on_small_disk.sh" <<SCRIPT
#!/usr/bin/env bash
export DISK="$DISK" WORK="$WORK"
exec unshare --mount --propagation private bash -c '
    mount -t tmpfs -o size=$1 tmpfs "$DISK" && bash -e "$WORK/prepare_disk.sh" &&
    exec "\$0" "\$@"' "$APP" "\$@"
SCRIPT
    chmod +x "$WORK/on_small_disk.sh"
    APP=$WORK/on_small_disk.sh
}

# on_disk COMMAND...: runs COMMAND where the viewer sees the small disk.
on_disk() { nsenter --mount="/proc/$APP_PID/ns/mnt" "$@"; }
