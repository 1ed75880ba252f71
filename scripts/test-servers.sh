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
  stop_mariadb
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

# MariaDB for the MySQL conversion: a fresh data folder, TCP on loopback, and
# an account with a password made for this run (the tests log in as a client
# of the shop's database would, never through the socket).
mariadb_pid() {
  cat "$SERVERS_DIR/mysql/pid" 2>/dev/null || true
}

stop_mariadb() {
  local pid
  pid="$(mariadb_pid)"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

start_mariadb() {
  local dir="$SERVERS_DIR/mysql" me port password
  me="$(id -un)"
  port="$(free_port)"
  password="$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')"
  mkdir -p "$dir"
  mariadb-install-db --no-defaults --user="$me" --datadir="$dir/data" --auth-root-authentication-method=socket \
    >"$dir/install.log" 2>&1 || { cat "$dir/install.log"; return 1; }
  mariadbd --no-defaults --user="$me" --datadir="$dir/data" --socket="$dir/sock" --pid-file="$dir/pid" \
    --port="$port" --bind-address=127.0.0.1 --skip-name-resolve --log-error="$dir/log" --tmpdir="$dir" \
    --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 --character-set-server=utf8mb4 \
    >"$dir/stderr" 2>&1 &
  for _ in $(seq 1 300); do
    if [ -s "$dir/pid" ] && mariadb --no-defaults -S "$dir/sock" -u "$me" -e 'SELECT 1' >/dev/null 2>&1; then
      break
    fi
    sleep 0.1
  done
  mariadb --no-defaults -S "$dir/sock" -u "$me" -e "
    CREATE DATABASE uttak_test;
    CREATE USER 'uttak'@'127.0.0.1' IDENTIFIED BY '$password';
    GRANT ALL PRIVILEGES ON *.* TO 'uttak'@'127.0.0.1';" || { cat "$dir/stderr" "$dir/log"; return 1; }
  export UTTAK_TEST_MYSQL="uttak_test@127.0.0.1:$port"
  export UTTAK_TEST_MYSQL_USER="uttak"
  export UTTAK_TEST_MYSQL_PASSWORD="$password"
  echo "test servers: MariaDB on 127.0.0.1:$port"
}
