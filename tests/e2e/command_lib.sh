# shellcheck shell=bash
# Shared steps of the scripts that run the viewer's command-line modes without a display: the
# results of the write-results tool in a folder of their own, which is the working folder, and
# the viewer's outputs kept for the checks and shown when one fails.
# Usage: source command_lib.sh; each script gets the viewer's path as $1 and the write-results
# tool as $2.
set -euo pipefail

APP=$1
WRITE_RESULTS=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$WORK"/out "$WORK"/err; do
        [ -f "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

"$WRITE_RESULTS" "$WORK/results" || fail "cannot write the results"
cd "$WORK/results"
unset DISPLAY WAYLAND_DISPLAY
