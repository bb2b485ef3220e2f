#!/usr/bin/env bash
# "Options/Connections..." opens the Configuration Manager; it connects by host name to a
# loopback peer, "Request Measurement" sends the save request and the measurement's settings,
# which the peer unwraps and checks; the peer's end shows as a lost connection, and a port where
# nothing listens as a refusal, while the viewer keeps answering.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
PEER=$3
PEER_PID=

stop_peer() {
    if [ -n "$PEER_PID" ]; then
        kill "$PEER_PID" 2>/dev/null || true
        wait "$PEER_PID" 2>/dev/null || true
        PEER_PID=
    fi
}
trap 'stop_peer; cleanup' EXIT

"$PEER" "$WORK/port" >"$WORK/peer" 2>"$WORK/peer-err" &
PEER_PID=$!
has_port() { [ -s "$WORK/port" ]; }
wait_for "$PATIENCE" has_port || fail "the peer did not start"
port=$(cat "$WORK/port")
peer="localhost:$port over TCP"

start_app
main=$(await_window "$MAIN_TITLE")

# Options: Axis Key, Filter Settings, Filter, Heatmap, Connections...
press "$main" alt+o
keys Down Down Down Down Down Return
manager=$(await_window "Configuration Manager")

# type_into X Y TEXT: clicks the field of the Configuration Manager and types the text.
type_into() {
    click "$manager" "$1" "$2"
    xdotool windowfocus "$manager"
    xdotool type "$3"
}
type_into 180 37 localhost
type_into 125 67 "$port"
click "$manager" 445 412 # Open Connection
wait_for "$PATIENCE" logged "Connected to $peer." || fail "no connection to $peer"

click "$manager" 445 382 # Request Measurement
frames() { [ "$(wc -l <"$WORK/peer")" -ge 2 ]; }
wait_for "$PATIENCE" frames || fail "the peer did not receive two frames"
settle
logged "Requested a measurement from $peer." || fail "the request's outcome was not shown"
save=$(sed -n 1p "$WORK/peer")
config=$(sed -n 2p "$WORK/peer")
[ "$save" = "frame 22 35 0 00007F0000017F0000010016002300000000008695A6C9" ] ||
    fail "save request: $save"
# The CRC over header and payload checked out in the peer and is the one of the request's settings.
case "$config" in
"frame 24 42 64 "*3C912622) ;;
*) fail "measurement configuration: $config" ;;
esac
[ "$(wc -l <"$WORK/peer")" -eq 2 ] || fail "more than two frames"

stop_peer
wait_for "$PATIENCE" logged "Lost the connection to $peer (the peer closed the connection)." ||
    fail "the lost connection was not shown"

# Nothing listens on the peer's port now.
click "$manager" 445 412
wait_for "$PATIENCE" logged "Could not connect to $peer (connect: Connection refused)." ||
    fail "the refusal was not shown"
settle

press "$main" ctrl+q
expect_exit 0
echo PASS
