#!/bin/bash
# stop-cups.sh PID — stop a scheduler that start-cups.sh started, by its process id: TERM,
# then KILL after CUPS_STOP_TIMEOUT (5 s). Idempotent: nothing running is not an error.
set -uo pipefail
pid=${1:-}
case $pid in ''|*[!0-9]*) exit 0 ;; esac
[ "$(readlink /proc/$pid/exe 2>/dev/null)" = /usr/sbin/cupsd ] || exit 0
kill -TERM "$pid" 2>/dev/null
deadline=$((SECONDS + ${CUPS_STOP_TIMEOUT:-5}))
while [ -d /proc/$pid ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
[ -d /proc/$pid ] && kill -KILL "$pid" 2>/dev/null
while [ -d /proc/$pid ]; do sleep 0.05; done
exit 0
