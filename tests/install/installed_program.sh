#!/usr/bin/env bash
# Installs the build into a temporary root, as a package would, moves the installation
# elsewhere and starts the installed program offscreen on a fresh network with the source
# and build trees hidden, so that it can only find its files relative to itself.
# Usage: installed_program.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
id=org.dirwarden.Dirwarden

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
usr=$work/root/usr
for f in bin/dirwarden share/dirwarden/demo-network.json share/dirwarden/notes.rtf \
         share/dirwarden/icons/dirwarden-256.png share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/48x48/apps/$id.png share/man/man1/dirwarden.1.gz \
         share/doc/dirwarden/copyright share/doc/dirwarden-realdomain/copyright; do
  [ -f "$usr/$f" ] || fail "$f is not installed"
done
desktop-file-validate --no-hints "$usr/share/applications/$id.desktop" || fail "desktop entry"
report=$(appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml") ||
  fail "metainfo: $report"
zcat "$usr/share/man/man1/dirwarden.1.gz" | groff -man -ww -z || fail "man page"

# Away from the prefix it was installed for, only a path relative to the program still works.
mv "$usr" "$work/moved"
export QT_QPA_PLATFORM=offscreen HOME=$work/home XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/run ASAN_OPTIONS=detect_leaks=0
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DIRWARDEN_NETWORK DIRWARDEN_OS DIRWARDEN_ADSI_VERSION

# The program runs with the build and source trees covered by empty folders, where this
# machine allows a private mount namespace.
hidden=()
if unshare -m true 2>/dev/null; then
  hidden=(unshare -m bash -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" &&
                              shift 2 && exec "$@"' hide "$build" "$source")
else
  echo "note: no mount namespace here, the source tree stays in reach"
fi

# Waits up to thirty seconds for a condition while the started program runs.
await() {
  for _ in $(seq 300); do
    eval "$1" && return 0
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
}

program=$work/moved/bin/dirwarden
# The command line is answered where there is no display at all, as over SSH or in a package
# script, with the statuses the README gives.
headless=(timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${hidden[@]}" "$program")
"${headless[@]}" --version | grep -Eq '^dirwarden [0-9]+\.[0-9]+' || fail "--version"
"${headless[@]}" --help >"$work/help" && grep -q '^Usage: dirwarden ' "$work/help" &&
  grep -q 'file shares, services, printers' "$work/help" || fail "--help"
for wrong in --no-such-option "--os nt9" "-style fusion stray"; do
  status=0
  # shellcheck disable=SC2086 # each case is several words
  "${headless[@]}" $wrong >"$work/out" 2>"$work/usage" || status=$?
  [ "$status" -eq 2 ] && [ "$(head -c 11 "$work/usage")" = "dirwarden: " ] &&
    sed -n 3p "$work/usage" | grep -q '^Usage: ' && [ ! -s "$work/out" ] ||
    fail "$wrong gave $status: $(cat "$work/usage")"
done

# The start: the network file appears, made from the installed demo network, and the program
# still runs a moment later with its main window open on the offscreen screen.
db=$XDG_DATA_HOME/dirwarden/network.db
"${hidden[@]}" "$program" 2>"$work/start.log" &
pid=$!
await '[ -s "$db" ]'
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$work/start.log" >&2; fail "the program ended"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
[ -s "$db" ] || fail "no network file was made"
if grep -q 'dirwarden' "$work/start.log"; then cat "$work/start.log" >&2; fail "start-up"; fi

# Its own files and no others: an installation without the demo network cannot make one.
cp -a "$work/moved" "$work/broken"
rm "$work/broken/share/dirwarden/demo-network.json"
DIRWARDEN_NETWORK=$work/other.db "${hidden[@]}" "$work/broken/bin/dirwarden" 2>"$work/broken.log" &
pid=$!
await 'grep -qs "demo network is missing" "$work/broken.log"'
grep -qF "demo network is missing: $work/broken/share/dirwarden/demo-network.json" \
  "$work/broken.log" || { cat "$work/broken.log" >&2; fail "the installation without its demo network"; }
[ ! -e "$work/other.db" ] || fail "a network was made without the demo network"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""

# The real-domain module: its libraries are not the program's; the program loads the module
# from beside itself when the configuration names a domain, and without the module says so in
# one line and still opens its network.
if readelf -d "$program" | grep -E 'NEEDED.*(netapi|ldap|sasl)'; then
  fail "the program links the real-domain libraries itself"
fi
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/dirwarden"
printf '[NOWHERE]\ndns-name = nowhere.invalid\nuri = ldaps://127.0.0.1:1\ntimeout = 1\n' \
  >"$XDG_CONFIG_HOME/dirwarden/domains.conf"
module=$(cd "$work/moved" && find . -name dirwarden-realdomain.so)
[ "$(wc -w <<<"$module")" -eq 1 ] || fail "the real-domain module is not installed once: $module"

DIRWARDEN_NETWORK=$work/module.db "${hidden[@]}" "$program" 2>"$work/module.log" &
pid=$!
await 'grep -qs dirwarden-realdomain.so /proc/$pid/maps'
grep -qs dirwarden-realdomain.so "/proc/$pid/maps" || { cat "$work/module.log" >&2; fail "the module was not loaded"; }
if grep -q 'not served' "$work/module.log"; then cat "$work/module.log" >&2; fail "the module"; fi
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""

cp -a "$work/moved" "$work/nomodule"
rm "$work/nomodule/$module"
DIRWARDEN_NETWORK=$work/nomodule.db "${hidden[@]}" "$work/nomodule/bin/dirwarden" 2>"$work/nomodule.log" &
pid=$!
await 'grep -qs "not served" "$work/nomodule.log"'
line="the real domains are not served: $work/nomodule/$module: cannot open shared object file: No such file or directory; install the package dirwarden-realdomain"
[ "$(grep -c 'not served' "$work/nomodule.log")" -eq 1 ] && grep -qF "${line/\/.\//\/}" "$work/nomodule.log" ||
  { cat "$work/nomodule.log" >&2; fail "a missing module"; }
await '[ -s "$work/nomodule.db" ]'
[ -s "$work/nomodule.db" ] || fail "without the module no network was opened"
