# Throw-away database servers for the tests, on loopback only, in one folder
# that is removed again. Sourced by scripts/test.

SERVERS_DIR="$(mktemp -d /tmp/uttak-servers.XXXXXX)"
PG_BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"

free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_servers() {
  if [ -n "${PG_PORT:-}" ] && [ -d "$SERVERS_DIR/pg/data" ]; then
    as_postgres "$PG_BIN/pg_ctl" -D "$SERVERS_DIR/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$SERVERS_DIR"
}
trap stop_servers EXIT

start_postgres() {
  PG_PORT="$(free_port)"
  mkdir -p "$SERVERS_DIR/pg"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$SERVERS_DIR" "$SERVERS_DIR/pg"; chmod 755 "$SERVERS_DIR"; fi
  as_postgres "$PG_BIN/initdb" -D "$SERVERS_DIR/pg/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
  as_postgres "$PG_BIN/pg_ctl" -D "$SERVERS_DIR/pg/data" \
    -o "-k $SERVERS_DIR/pg -p $PG_PORT -c listen_addresses=127.0.0.1 -c fsync=off" \
    -l "$SERVERS_DIR/pg/log" -w start >/dev/null
  as_postgres "$PG_BIN/createdb" -h 127.0.0.1 -p "$PG_PORT" -U postgres uttak_test
  export UTTAK_TEST_PG="uttak_test@127.0.0.1:$PG_PORT"
  export UTTAK_TEST_PG_USER="postgres"
  echo "test servers: PostgreSQL on 127.0.0.1:$PG_PORT"
}
