#!/usr/bin/env bash
# The settings files replaced by FIFOs, as anything may stand in their place: "Options/
# Connections..." opens its window and says it cannot read connections.txt, "Options/Settings..."
# opens, a database page's Save says the store's setting cannot be read and writes nothing, and
# Ctrl+Q ends the viewer. Opening a FIFO to read would wait for a writer for ever.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

export ZELVAR_CONFIG_DIR=$WORK/config
export ZELVAR_PROJECTS_DIR=$WORK/projects
unset ZELVAR_STORE
mkdir -p "$ZELVAR_CONFIG_DIR"
mkfifo "$ZELVAR_CONFIG_DIR/connections.txt" "$ZELVAR_CONFIG_DIR/store.txt"

start_app
main=$(await_window "$MAIN_TITLE")

# Options: Axis Key, Filter Settings, Filter, Heatmap, Connections...
press "$main" alt+o
keys Down Down Down Down Down Return
manager=$(await_window "Configuration Manager")
wait_for "$PATIENCE" logged "Cannot read connections.txt: it is not a regular file." ||
    fail "the Configuration Manager did not say why it lists no connections"
press "$manager" Escape
wait_for "$PATIENCE" no_window "Configuration Manager" || fail "the Configuration Manager stayed"

pick_menu s press "$main" alt+o
settings=$(await_window Settings)
press "$settings" Escape
wait_for "$PATIENCE" no_window Settings || fail "the settings window stayed"

# File/Database...: New Project, a name typed into its field, Save.
pick_menu d click "$main" 20 12
panel=$(await_window Database)
click "$panel" 300 65
click "$panel" 350 95
xdotool windowfocus "$panel"
xdotool type pa
click "$panel" 300 480
wait_for "$PATIENCE" logged "Project not created: Error, the store's setting cannot be read from \
store.txt: it is not a regular file. Nothing is saved until it is mended." ||
    fail "the New Project page did not say why nothing was saved"
[ -z "$(ls -A "$ZELVAR_PROJECTS_DIR" 2>/dev/null)" ] || fail "the store wrote $(ls -A "$ZELVAR_PROJECTS_DIR")"
[ -p "$ZELVAR_CONFIG_DIR/connections.txt" ] && [ -p "$ZELVAR_CONFIG_DIR/store.txt" ] ||
    fail "a FIFO was replaced"

press "$main" ctrl+q
expect_exit 0
echo PASS
