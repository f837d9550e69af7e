#!/bin/bash
# signal-dc.sh SIGNAL DIR — send SIGNAL to every process of the DC that start-dc.sh started in
# DIR: the samba root process, each of its descendants and the DC's samba-dcerpcd helper (found
# as stop-dc.sh finds them). Tests make the controller fall silent with STOP (connections stay
# open, nothing answers), wake it with CONT, or end it at once with KILL (connections are
# refused until start-dc.sh starts it again, with DC_REUSE=1 for the same database).
# All pids are collected before the first signal, so that children a KILL orphans are not missed.
set -uo pipefail
sig=${1:?usage: signal-dc.sh SIGNAL DIR}
dir=$(cd "${2:?usage: signal-dc.sh SIGNAL DIR}" && pwd -P)

pid=$({ tr -dc 0-9 < "$dir/run/samba.pid"; } 2>/dev/null || true)
case $pid in ''|*[!0-9]*) echo "signal-dc: no DC recorded in $dir" >&2; exit 1 ;; esac
[ "$(readlink /proc/$pid/exe 2>/dev/null)" = /usr/sbin/samba ] ||
	{ echo "signal-dc: the DC of $dir does not run" >&2; exit 1; }

descendants() {   # all descendant pids of $1
	local c
	for c in $(ps -o pid= --ppid "$1" 2>/dev/null); do
		echo "$c"; descendants "$c"
	done
}
pids="$pid $(descendants "$pid")"
if [ -s "$dir/run/samba-dcerpcd.pid" ]; then
	h=$(tr -dc 0-9 < "$dir/run/samba-dcerpcd.pid")
	if [ -n "$h" ] && { tr '\0' ' ' < /proc/$h/cmdline; } 2>/dev/null | grep -q -- "--configfile=$dir/etc/smb.conf"; then
		pids="$pids $h $(descendants "$h")"
	fi
fi
for p in $pids; do kill -s "$sig" "$p" 2>/dev/null; done
if [ "$sig" = KILL ] || [ "$sig" = 9 ]; then
	alive() {   # a zombie is dead enough: its sockets are closed
		local p
		for p in "$@"; do
			grep -qs '^State:[[:space:]]*[^Z]' /proc/$p/status && return 0
		done
		return 1
	}
	deadline=$((SECONDS + 10))
	while alive $pids && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
fi
exit 0
