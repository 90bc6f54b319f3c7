#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what a user of
# that install gets: the files, valid desktop entry and metainfo, a program
# that runs from there and keeps its ledger in the user's data folder.
# Usage: install-test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
id=io.github.kichoroku.Kichoroku

tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
prefix=$tmp/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/kichoroku bin/kichoroku-import bin/kichoroku-jetread bin/kichoroku-statement; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
# Nothing else: no libraries, headers, tests or benchmarks.
extra=$(cd "$prefix" && find . -type f | sort | grep -v -x -e ./bin/kichoroku -e ./bin/kichoroku-import -e ./bin/kichoroku-jetread -e ./bin/kichoroku-statement \
  -e "./share/applications/$id.desktop" -e "./share/icons/hicolor/scalable/apps/$id.svg" \
  -e "./share/metainfo/$id.metainfo.xml" || true)
[ -z "$extra" ] || fail "unexpected files installed: $extra"

out=$("$prefix/bin/kichoroku" --version)
[ "$out" = "記帳録 (kichoroku) $version" ] || fail "--version printed: $out"

# Installed, the program's folder is one its users cannot write. Root may
# write any folder, so then the program runs as nobody.
chmod 755 "$tmp"
chmod a-w "$prefix/bin"
as_user=()
if [ "$(id -u)" = 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
ledger_line() {
  env "$@" "${as_user[@]}" "$prefix/bin/kichoroku" --help | grep '^台帳ファイル / Ledger file: '
}
line=$(ledger_line HOME="$tmp/home" XDG_DATA_HOME="$tmp/data")
[ "$line" = "台帳ファイル / Ledger file: $tmp/data/kichoroku/data.mdb" ] || fail "with XDG_DATA_HOME: $line"
line=$(ledger_line -u XDG_DATA_HOME HOME="$tmp/home")
[ "$line" = "台帳ファイル / Ledger file: $tmp/home/.local/share/kichoroku/data.mdb" ] || fail "with HOME only: $line"
[ ! -e "$tmp/data" ] && [ ! -e "$tmp/home" ] || fail "asking for help created a folder"
# A ledger already beside the program is the one it keeps using.
chmod u+w "$prefix/bin" && : >"$prefix/bin/data.mdb" && chmod a-w "$prefix/bin"
line=$(ledger_line HOME="$tmp/home" XDG_DATA_HOME="$tmp/data")
[ "$line" = "台帳ファイル / Ledger file: $prefix/bin/data.mdb" ] || fail "with a ledger beside: $line"
echo "installed layout, validators and ledger place: ok"
