#!/bin/bash
# start-cups.sh DIR PORT — start a private CUPS scheduler in DIR (created if missing), on
# 127.0.0.1:PORT and the socket DIR/run/cups.sock, touching no system service or file, wait
# until it answers and print its pid on stdout; stop-cups.sh stops it by that pid.
# Needs root: the scheduler runs its filters and backends as the user lp.
set -euo pipefail
DIR=${1:?usage: start-cups.sh DIR PORT}
PORT=${2:?usage: start-cups.sh DIR PORT}
TIMEOUT=${CUPS_TIMEOUT:-20}
mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd -P)
mkdir -p "$DIR"/{spool,cache,log,state,run}
chown -R lp:lp "$DIR/spool" "$DIR/cache" "$DIR/log" "$DIR/state"
cat > "$DIR/cupsd.conf" <<CONF
Listen 127.0.0.1:$PORT
Listen $DIR/run/cups.sock
LogLevel warn
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
# Every client sees the names and owners of every job, as an administrator does.
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$DIR/cups-files.conf" <<CONF
ServerRoot $DIR
RequestRoot $DIR/spool
CacheDir $DIR/cache
StateDir $DIR/state
TempDir $DIR/spool
ErrorLog $DIR/log/error_log
AccessLog $DIR/log/access_log
PageLog $DIR/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup lpadmin
CONF
cupsd -f -c "$DIR/cupsd.conf" -s "$DIR/cups-files.conf" < /dev/null > "$DIR/log/cupsd.out" 2>&1 &
pid=$!
deadline=$((SECONDS + TIMEOUT))
until CUPS_SERVER=127.0.0.1:$PORT lpstat -r 2>/dev/null | grep -q "is running"; do
  if ! [ -d /proc/$pid ]; then
    cat "$DIR/log/cupsd.out" "$DIR/log/error_log" >&2 2>/dev/null || true
    echo "start-cups: cupsd exited during startup" >&2; exit 1
  fi
  [ $SECONDS -lt $deadline ] || { kill "$pid"; echo "start-cups: not ready after ${TIMEOUT}s" >&2; exit 1; }
  sleep 0.05
done
echo "$pid"
