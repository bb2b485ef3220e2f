# shellcheck shell=bash
# What every end-to-end script starts from, sourced by e2e_lib.sh and command_lib.sh: a work
# folder of its own, removed at the end with the viewer still running from it, and a home folder
# in it, so that runs in parallel share nothing and nothing is left in the user's; and `fail`,
# which says why and shows the viewer's outputs.

set -euo pipefail

WORK=$(mktemp -d)
APP_PID=
export HOME=$WORK/home
unset USERPROFILE
mkdir -p "$HOME"
# The viewer's standard error is checked exactly: keep the leak checker's summary out of it.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

cleanup() {
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$WORK"/out "$WORK"/err; do
        [ -f "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}
