#!/usr/bin/env bash
# A throw-away PostgreSQL server for the test run: Debian's initdb and pg_ctl, on 127.0.0.1 and a
# Unix socket in a temporary folder, without fsync. The server refuses to run as root, so as root
# it runs as "nobody". ZOLVO_PG_DURABLE=1 keeps every commit flushed to the disk, as a shop's
# server runs (for benchmarks); tests leave it off.
#   pg_server.sh start STATE_DIR   starts it; STATE_DIR/address then holds its address
#   pg_server.sh restart STATE_DIR stops it at once (as a power cut would) and starts it again
#   pg_server.sh stop STATE_DIR    stops it and removes its files
set -euo pipefail
action=${1:?start or stop}
state=${2:?state folder}
bin=${ZOLVO_PG_BIN:-/usr/lib/postgresql/15/bin}

as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- "$@"
  else
    "$@"
  fi
}

stop_server() {
  [ -f "$state/datadir" ] || return 0
  local data
  data=$(cat "$state/datadir")
  if [ -d "$data" ]; then
    as_server_user "$bin/pg_ctl" -D "$data/db" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$data"
  fi
  rm -f "$state/datadir" "$state/address" "$state/port" "$state/fast"
}

case $action in
start)
  mkdir -p "$state"
  stop_server
  [ -x "$bin/initdb" ] || { echo "pg_server: no PostgreSQL server programs in $bin (scripts/setup installs them)" >&2; exit 1; }
  data=$(mktemp -d /tmp/zolvo-pg.XXXXXX)
  echo "$data" >"$state/datadir"
  if [ "$(id -u)" -eq 0 ]; then chown nobody:nogroup "$data"; fi
  chmod 700 "$data"
  as_server_user "$bin/initdb" -D "$data/db" -U zolvo --auth=trust -E UTF8 --locale=C.UTF-8 >"$state/initdb.log" 2>&1
  # A free port on the loopback address, chosen by the kernel.
  fast="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  [ "${ZOLVO_PG_DURABLE:-0}" = 1 ] && fast=""
  echo "$fast" >"$state/fast"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  as_server_user "$bin/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 120 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $data $fast -c max_connections=60 -c wal_level=minimal -c max_wal_senders=0 -c max_wal_size=64MB" \
    start >"$state/pg_ctl.log" 2>&1 || { cat "$data/server.log" >&2; exit 1; }
  echo "$port" >"$state/port"
  echo "postgresql://zolvo@127.0.0.1:$port/postgres" >"$state/address"
  echo "pg_server: $(cat "$state/address")"
  ;;
restart)
  data=$(cat "$state/datadir")
  port=$(cat "$state/port")
  fast=$(cat "$state/fast")
  # A checkpoint first keeps the restart's recovery short; the open transactions still die
  # with the server, as in a power cut.
  "$bin/psql" -q -h "$data" -p "$port" -U zolvo -d postgres -c CHECKPOINT >/dev/null
  as_server_user "$bin/pg_ctl" -D "$data/db" -m immediate -w stop >/dev/null
  as_server_user "$bin/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 120 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $data $fast -c max_connections=60 -c wal_level=minimal -c max_wal_senders=0 -c max_wal_size=64MB" \
    start >>"$state/pg_ctl.log" 2>&1
  ;;
stop)
  stop_server
  ;;
*)
  echo "usage: pg_server.sh start|stop STATE_DIR" >&2
  exit 2
  ;;
esac
