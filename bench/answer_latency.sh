#!/usr/bin/env bash
# answer_latency.sh BUILD_DIR SUMMARY_FILE GRIDS_DIR, run under an X server (bench.sh gives it an
# Xvfb), GRIDS_DIR written by write-frame-grids: starts the viewer on the 8192 x 8192 16-bit result
# and, from the first slice of its full frame on ("Drawing Triangles..." after the coarse picture,
# once the full mesh is built), sends it an echo request every 20 ms (x-message echoes), which the
# viewer answers with "Echo N" as soon as its event loop handles it. Up to the line "Frame drawn in
# N slices", the longest time from sending a request to its answer is the longest the loop went
# without handling events. Prints it with the frame's figures and the time the full mesh took to
# build after the first picture, and appends to SUMMARY_FILE:
#   ratio answer_latency_during_full_frame: that longest wait / 100 ms, the time a slice may take
set -euo pipefail
# shellcheck source=bench/viewer_lib.sh
source "$(dirname "$0")/viewer_lib.sh"
period_ms=20

sent=$(mktemp)
answered=$(mktemp)
trap 'rm -f "$sent" "$answered"' EXIT

# The time now in microseconds, in $now: read without a subshell, whose fork at every line
# would make this reader, not the viewer, the slow side.
stamp() { now=${EPOCHREALTIME/./}; }

# Reads the viewer's lines until one starts with $1, noting the time each answer is read.
read_answers() {
    local line
    while IFS= read -r line <&3; do
        stamp
        echo "$line" >>"$log"
        [[ $line == "Echo "* ]] && echo "${line#Echo } $now" >>"$answered"
        [[ $line == "$1"* ]] && return 0
    done
    echo "answer_latency: the viewer ended before \"$1\"" >&2
    exit 1
}

start_viewer "$grids/g8k.res"
read_until "Coarse frame at "
read_until "Frame shown"
stamp
picture=$now
read_until "Drawing Triangles..."
stamp
slices_from=$now
"$build/tools/x-message" echoes "$pid" "$period_ms" >"$sent" &
sender=$!
read_answers "Frame drawn in "
stamp
slices_to=$now
kill "$sender"
wait "$sender" 2>/dev/null || true
# The requests sent meanwhile are answered once the frame is shown.
read_answers "Echo $(tail -n 1 "$sent" | cut -d' ' -f1)"
slices=$(sed -n 's/^Frame drawn in \([0-9]*\) slices$/\1/p' "$log" | tail -n 1)
frame=$(grep "^Drawing Time: " "$log" | tail -n 1 | cut -d' ' -f3)
stop_viewer
rm -f "$log"

line=$(awk -v picture="$picture" -v from="$slices_from" -v to="$slices_to" -v slices="$slices" \
    -v frame="$frame" 'NR == FNR { sent[$1] = $2; next }
    {
        wait = ($2 - sent[$1]) / 1000
        if (sent[$1] <= to) { if (wait > slicing) slicing = wait; ++n }
    }
    END {
        printf "answer_latency 8192 x 8192: full frame drawn in %d slices, %.0f ms; %d requests " \
            "sent while it was drawn, the longest answered after %.0f ms; the full mesh was built " \
            "in the %.0f ms after the first picture\n", slices, frame, n, slicing,
            (from - picture) / 1000 > "/dev/stderr"
        printf "ratio answer_latency_during_full_frame %.3g\n", slicing / 100
    }' "$sent" "$answered")
echo "$line"
echo "$line" >>"$summary"
