#!/usr/bin/env bash
# with-xvfb.sh COMMAND [ARGS...]: runs COMMAND with DISPLAY set to an X server of its own and
# exits with COMMAND's status. The server picks a free display number itself and writes it once
# it accepts connections, so parallel runs never clash and nothing waits by time. The server is
# stopped when COMMAND ends, both are stopped on a signal, and the server dies with this script
# even when that is killed. Local connections need no cookie: xauth is not needed.
set -uo pipefail
[ $# -gt 0 ] || {
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
}

dir=$(mktemp -d)
server=
command=
# shellcheck disable=SC2317 # called by the trap
stop() {
    local pid
    for pid in $command $server; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

mkfifo "$dir/display"
# Without -noreset the server resets whenever its last client leaves (between two starts of the
# viewer, after each xdotool call before the first): seconds each on a busy machine, and a viewer
# started during one was seen failing to connect.
setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$dir/display" 2>"$dir/log" &
server=$!
# The server closes the pipe without a number when it cannot start.
read -r number <"$dir/display"
if [ -z "${number:-}" ]; then
    echo "with-xvfb.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
fi

# Run in the background, so that a signal to this script is handled at once; the command keeps
# this script's standard input.
DISPLAY=:$number "$@" <&0 &
command=$!
wait "$command"
status=$?
command=
if ! kill -0 "$server" 2>/dev/null; then
    echo "with-xvfb.sh: the X server ended before the command:" >&2
    cat "$dir/log" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
