#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests, reachable only through a Unix socket.
#
#   tools/pg-test-server.sh start FOLDER   initdb in a temporary folder, start the server
#                                          listening only on its Unix socket, reachable
#                                          through FOLDER (created, must be absent or
#                                          empty); print the address the tests take
#                                          (postgresql:///postgres?host=FOLDER)
#   tools/pg-test-server.sh stop FOLDER    stop that server, remove its files and FOLDER
#
# initdb and postgres refuse to run as root: when run as root, the server runs as the
# unprivileged user "postgres" (Debian's package creates it) and the folder belongs to it.
# The server's superuser is the user that runs the tests (root or not), trusted on the
# socket; durability is off since nothing it holds outlives the run.
# Exit status: 0 success, 1 failure (the reason on standard error).
set -euo pipefail

fail() { echo "pg-test-server: $*" >&2; exit 1; }

[ $# -eq 2 ] || { echo "usage: $0 start|stop FOLDER" >&2; exit 2; }
command=$1
folder=$2

bindir=""
for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && bindir=$d
done
[ -n "$bindir" ] || fail "no PostgreSQL server found (Debian package postgresql)"

as_server=()
if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || fail "no user postgres to run the server as"
    as_server=(runuser -u postgres --)
fi

case "$command" in
start)
    mkdir -p "$folder"
    folder=$(cd "$folder" && pwd)
    [ -z "$(ls -A "$folder")" ] || fail "$folder is not empty"
    # The server's own files live in a temporary folder that its user can reach (FOLDER
    # may sit under a home folder closed to it); FOLDER gets a link to its socket.
    server=$(mktemp -d "${TMPDIR:-/tmp}/equorix-pg.XXXXXX")
    echo "$server" >"$folder/server"
    [ ${#as_server[@]} -eq 0 ] || chown postgres: "$server"
    client=$(id -un)
    "${as_server[@]}" "$bindir/initdb" -D "$server/data" -U "$client" -A trust \
        --no-sync -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 \
        || fail "initdb failed: $(tail -5 "$folder/initdb.log")"
    "${as_server[@]}" "$bindir/pg_ctl" -D "$server/data" -l "$server/server.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$server' -c fsync=off \
            -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null \
        || fail "the server did not start: $(tail -5 "$server/server.log" 2>&1)"
    ln -s "$server/.s.PGSQL.5432" "$folder/.s.PGSQL.5432"
    echo "postgresql:///postgres?host=$folder"
    ;;
stop)
    [ -f "$folder/server" ] || { rm -rf "$folder"; exit 0; }
    server=$(cat "$folder/server")
    if [ -d "$server/data" ]; then
        "${as_server[@]}" "$bindir/pg_ctl" -D "$server/data" -m immediate -w stop \
            >/dev/null 2>&1 || true
        if "${as_server[@]}" "$bindir/pg_ctl" -D "$server/data" status >/dev/null 2>&1; then
            fail "the server in $server did not stop"
        fi
    fi
    rm -rf "$server" "$folder"
    ;;
*)
    echo "usage: $0 start|stop FOLDER" >&2
    exit 2
    ;;
esac
