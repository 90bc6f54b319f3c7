#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks its control
# fields and contents.
# Usage: package-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
id=io.github.kichoroku.Kichoroku

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp" >/dev/null)
debs=("$tmp"/kichoroku_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no package built" >&2; exit 1; }
deb=${debs[0]}

fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(dpkg-deb -f "$deb" Package)" = kichoroku ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
# From the libraries the binaries link, not a hand-written list.
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libsqlite3-0 libsodium23; do
  grep -q -E "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/kichoroku ./usr/bin/kichoroku-import ./usr/bin/kichoroku-jetread ./usr/bin/kichoroku-statement ./usr/share/applications/$id.desktop \
         ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/metainfo/$id.metainfo.xml; do
  grep -q -x -F "$f" <<<"$contents" || fail "the package lacks $f"
done
echo "Depends: $depends"
echo "package: ok"
