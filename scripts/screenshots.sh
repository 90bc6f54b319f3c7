#!/usr/bin/env bash
# Renders every window from a sample ledger, offscreen, into docs/.
# Usage: bash scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kichoroku-screenshots -j "$(nproc)" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bin/kichoroku-screenshots" "$root/docs"
# The first page of the printed list, as a picture.
if [ -f "$root/docs/print-page.pdf" ]; then
  pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$root/docs/print-page.pdf" "$root/docs/print-page"
  rm -f "$root/docs/print-page.pdf"
fi
