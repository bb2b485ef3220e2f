#!/usr/bin/env bash
# Starts or stops the PostgreSQL server the store's tests use: a cluster of its own in a
# temporary folder, reached only through a Unix socket in that folder, as an unprivileged user
# when the tests run as root (PostgreSQL refuses to run as root).
#
#   store_server.sh start STATE_FILE   writes the folder (socket directory) to STATE_FILE
#   store_server.sh stop STATE_FILE    stops the server and removes its folder
#   store_server.sh pause STATE_FILE   stops the server, keeping its data
#   store_server.sh resume STATE_FILE  starts it again on the same data
set -euo pipefail
action=$1
state=$2

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "PostgreSQL's server is not installed (package postgresql, tools/install-deps.sh)" >&2
    exit 1
fi

as_server=()
if [ "$(id -u)" -eq 0 ]; then
    account=zelvar-store-test
    if ! id "$account" >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin "$account" 2>/dev/null ||
            id "$account" >/dev/null
    fi
    as_server=(runuser -u "$account" --)
fi

run_server() {
    local folder=$1
    "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$folder' -c fsync=off \
            -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" start >/dev/null
}

case $action in
start)
    # A server this state names that still runs is kept (ctest --repeat runs the fixture's
    # start again for each repetition).
    if [ -s "$state" ] && "${as_server[@]}" "$bin/pg_ctl" -D "$(cat "$state")/data" status >/dev/null 2>&1; then
        echo "PostgreSQL test server on $(cat "$state"), already running"
        exit 0
    fi
    folder=$(mktemp -d /tmp/zelvar-store.XXXXXX)
    chmod 755 "$folder"
    [ ${#as_server[@]} -eq 0 ] || chown "$account" "$folder"
    "${as_server[@]}" "$bin/initdb" -D "$folder/data" -U postgres --auth=trust --no-sync \
        -E UTF8 --locale=C >"$folder/initdb.log"
    run_server "$folder"
    mkdir -p "$(dirname "$state")"
    echo "$folder" >"$state"
    echo "PostgreSQL test server on $folder"
    ;;
stop)
    # Stopped already, by an earlier repetition of the fixture's stop.
    [ -s "$state" ] || exit 0
    folder=$(cat "$state")
    "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null || true
    rm -rf "$folder" "$state"
    ;;
pause)
    folder=$(cat "$state")
    "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null
    ;;
resume)
    run_server "$(cat "$state")"
    ;;
*)
    echo "usage: $0 start|stop|pause|resume STATE_FILE" >&2
    exit 2
    ;;
esac
