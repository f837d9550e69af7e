#!/usr/bin/env bash
# Checks the two Debian packages scripts/package made: what each holds, what each depends on,
# and that the program of the first alone answers and names the second when a domain is
# configured. (scripts/package has had lintian check them already.)
# Usage: packages.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
program=$(echo "$build"/dirwarden_*.deb)
module=$(echo "$build"/dirwarden-realdomain_*.deb)
[ -f "$program" ] && [ -f "$module" ] || fail "the two packages are not both in $build"
field() { dpkg-deb -f "$1" "$2"; }
version=$(field "$program" Version)
[ "$(field "$module" Version)" = "$version" ] || fail "the packages' versions differ"

# What each holds: the program and its files in one, the module alone in the other.
dpkg-deb -c "$program" | awk '{print $6}' >"$work/program.list"
dpkg-deb -c "$module" | awk '{print $6}' >"$work/module.list"
for f in ./usr/bin/dirwarden ./usr/share/dirwarden/demo-network.json \
         ./usr/share/applications/org.dirwarden.Dirwarden.desktop \
         ./usr/share/man/man1/dirwarden.1.gz ./usr/share/doc/dirwarden/copyright; do
  grep -qxF "$f" "$work/program.list" || fail "dirwarden lacks $f"
done
grep -q 'realdomain\.so' "$work/program.list" && fail "dirwarden holds the module"
grep -vE '/$|^\./usr/share/doc/dirwarden-realdomain/' "$work/module.list" >"$work/module.files" || true
[ "$(cat "$work/module.files")" = "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/dirwarden/dirwarden-realdomain.so" ] ||
  fail "dirwarden-realdomain holds $(tr '\n' ' ' <"$work/module.files")"

# What each depends on: the libraries each links (and the password library, which the program
# loads when first needed), the module the program of its version.
depends=$(field "$program" Depends)
for d in libqt6widgets6 libsodium; do
  grep -qF "$d" <<<"$depends" || fail "dirwarden depends on $depends, not $d"
done
grep -Eq 'ldap|samba|sasl|netapi' <<<"$depends" && fail "dirwarden depends on $depends"
depends=$(field "$module" Depends)
for d in "dirwarden (= $version)" libldap samba-libs; do
  grep -qF "$d" <<<"$depends" || fail "dirwarden-realdomain depends on $depends, not $d"
done
for p in "$program" "$module"; do
  [ "$(field "$p" Section)/$(field "$p" Priority)" = admin/optional ] || fail "$p: section"
done

# The program's package alone, unpacked, answers without a display, and with a domain
# configured says which package serves it.
dpkg-deb -x "$program" "$work/root"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/dirwarden" --version |
  grep -qx "dirwarden $version" || fail "--version"
export QT_QPA_PLATFORM=offscreen HOME=$work/home XDG_DATA_HOME=$work/data
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR" && mkdir -p "$XDG_CONFIG_HOME/dirwarden"
printf '[NOWHERE]\ndns-name = nowhere.invalid\n' >"$XDG_CONFIG_HOME/dirwarden/domains.conf"
"$work/root/usr/bin/dirwarden" 2>"$work/log" &
pid=$!
for _ in $(seq 300); do
  grep -qs 'not served' "$work/log" && break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -q "not served: .*dirwarden-realdomain.so: .*; install the package dirwarden-realdomain$" \
  "$work/log" || { cat "$work/log" >&2; fail "without the module"; }
echo "packages: $(basename "$program") and $(basename "$module") hold and need what they should"
