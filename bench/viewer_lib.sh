# shellcheck shell=bash
# shellcheck disable=SC2034 # $summary and $grids are for the scripts.
# Shared steps of the benchmark scripts that time the real viewer under an X server: start it on a
# result with its standard output readable on fd 3, read its lines (kept in $log) up to one that
# starts with a given text, and end it. Sourced by scripts that take BUILD_DIR SUMMARY_FILE
# GRIDS_DIR, GRIDS_DIR written by write-frame-grids.
build=$1
summary=$2
grids=$3
app=$build/zelvar-reader

now_us() { echo $(($(date +%s%N) / 1000)); }

# start_viewer FILE [LAUNCHER...]: starts the viewer on FILE, through the launcher when one is
# given; sets $pid and a fresh $log.
start_viewer() {
    local file=$1
    shift
    log=$(mktemp)
    coproc VIEWER { exec "$@" "$app" "$file" 2>/dev/null; }
    pid=$VIEWER_PID
    exec 3<&"${VIEWER[0]}"
}

# Reads the viewer's lines from fd 3 until one starts with $1; the lines go to $log.
read_until() {
    local line
    while IFS= read -r line <&3; do
        echo "$line" >>"$log"
        [[ $line == "$1"* ]] && return 0
    done
    echo "$(basename "$0"): the viewer ended before \"$1\"" >&2
    exit 1
}

# Reads up to the first picture of the result: the "Frame shown" after its first draw.
read_first_picture() {
    read_until "Drawing Time: "
    read_until "Frame shown"
}

# Reads up to the first full frame of the result: the first picture, unless that was a coarse
# mesh shown while the full one was made, then the frame after it.
read_first_full_frame() {
    grep -q "^Coarse frame at " "$log" && read_until "Frame shown"
    return 0
}

stop_viewer() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exec 3<&-
}

kb_of() { awk -v field="$1:" '$1 == field {print $2}' "/proc/$2/status"; }
