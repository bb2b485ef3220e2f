# shellcheck shell=bash
# Shared steps of the scripts that run the viewer's command-line modes without a display: the
# results of the write-results tool in a folder of their own, which is the working folder, and
# the viewer's outputs kept for the checks and shown when one fails.
# Usage: source command_lib.sh; each script gets the viewer's path as $1 and the write-results
# tool as $2.
# shellcheck source=tests/e2e/script_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/script_lib.sh"

APP=$1
WRITE_RESULTS=$2

"$WRITE_RESULTS" "$WORK/results" || fail "cannot write the results"
cd "$WORK/results"
unset DISPLAY WAYLAND_DISPLAY
