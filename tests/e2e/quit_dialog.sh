#!/usr/bin/env bash
# A close request of the main window asks "Quit application?": "No" (or closing the dialog) keeps
# the viewer running, "Yes" ends it with status 1.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
DIALOG="Quit application?"

start_app
main=$(await_window "$MAIN_TITLE")

"$XMESSAGE" delete "$main"
dialog=$(await_window "$DIALOG")
# Centred on the screen's work area: (1280 / 2 - 200, 1024 / 2 - 65).
[ "$(geometry "$dialog")" = "440 447 400 100" ] || fail "dialog at $(geometry "$dialog")"
click "$dialog" 260 75 # "No"
wait_for "$PATIENCE" no_window "$DIALOG" || fail "\"No\" left the dialog open"
settle
app_running || fail "\"No\" ended the viewer"
has_window "$MAIN_TITLE" || fail "\"No\" closed the main window"

# Closing the dialog itself declines as well.
"$XMESSAGE" delete "$main"
dialog=$(await_window "$DIALOG")
"$XMESSAGE" delete "$dialog"
wait_for "$PATIENCE" no_window "$DIALOG" || fail "closing the dialog left it open"
settle
app_running || fail "closing the dialog ended the viewer"

# A new request builds a new dialog.
"$XMESSAGE" delete "$main"
dialog=$(await_window "$DIALOG")
click "$dialog" 140 75 # "Yes"
expect_exit 1
[ "$(count_lines "Dimensions = 1280")" -eq 3 ] || fail "expected three dialogs to report the width"
echo PASS
