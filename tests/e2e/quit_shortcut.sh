#!/usr/bin/env bash
# Ctrl+Q ends the viewer with status 0 without asking; start-up reports the program's folder and
# takes only the first argument after the program's name (neither exists: the first is named as
# missing, the second not at all). Standard output, a file here, is written line by line: the
# lines are there while the viewer runs.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

start_app first.res second.res
wait_for "$PATIENCE" logged "No such file: first.res" || fail "the first argument is not named"
answer Return
id=$(await_window "$MAIN_TITLE")
settle
[ "$(geometry "$id" | cut -d' ' -f3-)" = "1280 800" ] || fail "main window is not 1280 x 800"
program=$(readlink -f "$APP")
for line in "EXE DIRECTORY: $program" "Set-up display variables" "ARGV0:$program" \
    "ARGV: first.res"; do
    [ "$(count_lines "$line")" -eq 1 ] || fail "expected the line \"$line\" once"
done
! grep -q second.res "$WORK/out" || fail "the second argument was used"

press "$id" ctrl+q
expect_exit 0
# The menu pick writes one newline to standard error, and nothing else is written there.
[ "$(od -An -c "$WORK/err" | tr -d ' ')" = '\n' ] || fail "standard error is not one newline"
echo PASS
