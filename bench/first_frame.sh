#!/usr/bin/env bash
# first_frame.sh BUILD_DIR SUMMARY_FILE, run under an X server (bench.sh gives it an Xvfb):
# times the viewer from its start to the first frame it draws of a result named on the command
# line, for the demo panel at full sensor size (2064 x 1544) and at a quarter and a sixteenth of
# its cells, and reports the peak memory at that frame. The view writes "Drawing Time: " after
# each frame it draws. Ends with "ratio first_frame_scaling VALUE": the full grid's time over 16
# times the sixteenth's (1 when the time grows with the cells, below 1 when a fixed start-up cost
# dominates), also appended to SUMMARY_FILE.
set -euo pipefail
build=$1
summary=$2
app=$build/zelvar-reader
runs=3

grids=$(mktemp -d)
trap 'rm -rf "$grids"' EXIT
"$build/bench/write-frame-grids" "$grids"

# one_run FILE: prints "MILLISECONDS PEAK_KB" of one start of the viewer.
one_run() {
    local start end line peak pid found=0
    start=$(date +%s%N)
    # The viewer writes its standard output line by line, so the frame's line arrives at once.
    coproc VIEWER { exec "$app" "$1" 2>/dev/null; }
    pid=$VIEWER_PID
    while IFS= read -r line <&"${VIEWER[0]}"; do
        if [[ $line == "Drawing Time: "* ]]; then
            found=1
            break
        fi
    done
    end=$(date +%s%N)
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ "$found" -ne 1 ]; then
        echo "first_frame: the viewer drew no frame of $1" >&2
        exit 1
    fi
    echo "$(((end - start) / 1000)) $peak"
}

# measure NAME: prints the median time in milliseconds of the runs and reports them.
measure() {
    local file=$grids/$1.res times=() peaks=() time peak
    for _ in $(seq "$runs"); do
        read -r time peak <<<"$(one_run "$file")"
        times+=("$time")
        peaks+=("$peak")
    done
    local median max_peak
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
    max_peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -n 1)
    awk -v name="$1" -v median="$median" -v peak="$max_peak" -v all="${times[*]}" 'BEGIN {
        n = split(all, t, " "); list = ""
        for (i = 1; i <= n; ++i) list = list sprintf("%s%.0f", i > 1 ? " " : "", t[i] / 1000)
        printf "first_frame %-10s %8.1f ms median (runs: %s ms), peak memory %.0f MB\n",
            name, median / 1000, list, peak / 1024 }' >&2
    echo "$median"
}

full=$(measure full)
measure quarter >/dev/null
sixteenth=$(measure sixteenth)
line=$(awk -v full="$full" -v small="$sixteenth" \
    'BEGIN { printf "ratio first_frame_scaling %.3g\n", full / (16 * small) }')
echo "$line"
echo "$line" >>"$summary"
