#!/bin/bash
# stop-dc.sh PID|DIR — stop a DC started by start-dc.sh.
# Sends SIGTERM to the samba root process and to each of its descendants,
# waits for all of them, escalates to SIGKILL for any of those
# pids still alive after DC_STOP_TIMEOUT (10 s), and also ends the on-demand
# samba-dcerpcd helper of that DC (it daemonizes away from the samba tree),
# found through DIR/run/samba-dcerpcd.pid.  Idempotent: a DC that is not
# running is not an error.
set -uo pipefail
arg=${1:?usage: stop-dc.sh PID|DIR}
TIMEOUT=${DC_STOP_TIMEOUT:-10}

if [ -d "$arg" ]; then
	dir=$(cd "$arg" && pwd -P)
	pid=$({ tr -dc 0-9 < "$dir/run/samba.pid"; } 2>/dev/null || true)
else
	pid=$arg dir=
fi
case $pid in ''|*[!0-9]*) exit 0 ;; esac   # nothing recorded: nothing to stop
[ "$(readlink /proc/$pid/exe 2>/dev/null)" = /usr/sbin/samba ] || exit 0

descendants() {   # all descendant pids of $1
	local c
	for c in $(ps -o pid= --ppid "$1" 2>/dev/null); do
		echo "$c"; descendants "$c"
	done
}
pids=$(descendants "$pid")

if [ -z "$dir" ]; then   # find DIR from a child's --configfile=DIR/etc/smb.conf
	for c in $pids; do
		conf=$({ tr '\0' '\n' < /proc/$c/cmdline; } 2>/dev/null | sed -n 's/^--configfile=//p' | head -n1)
		[ -n "$conf" ] && { dir=$(dirname "$(dirname "$conf")"); break; }
	done
fi
helper=
if [ -n "$dir" ] && [ -s "$dir/run/samba-dcerpcd.pid" ]; then
	h=$(tr -dc 0-9 < "$dir/run/samba-dcerpcd.pid")
	if [ -n "$h" ] && { tr '\0' ' ' < /proc/$h/cmdline; } 2>/dev/null | grep -q -- "--configfile=$dir/etc/smb.conf"; then
		helper="$h $(descendants "$h")"
	fi
fi

alive() { local p; for p in "$@"; do [ -d /proc/$p ] && return 0; done; return 1; }

# TERM the root first (it takes its process group down), then every recorded
# descendant and the helper directly, which shortens the shutdown.
kill -TERM "$pid" 2>/dev/null
for p in $pids $helper; do kill -TERM "$p" 2>/dev/null; done
deadline=$((SECONDS + TIMEOUT))
while alive $pid $pids $helper && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
if alive $pid $pids $helper; then
	echo "stop-dc: SIGKILL to leftovers of $pid" >&2
	for p in $pid $pids $helper; do [ -d /proc/$p ] && kill -KILL "$p" 2>/dev/null; done
	while alive $pid $pids $helper; do sleep 0.05; done
fi
exit 0
