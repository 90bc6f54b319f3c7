#!/usr/bin/env bash
# Generates the benchmark ledgers (once, into the build folder) and runs the
# benchmarks against them: query plans, start-up and peak memory in a fresh
# process, then the timed benchmarks, ending with a table of the figures.
# Usage: scripts/run-bench.sh [BUILD_DIR] [benchmark options, e.g. --benchmark_filter=engine]
set -euo pipefail
build=${1:-build}
shift || true
bin=$build/bin
ledgers=$build/bench-ledgers
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

mkdir -p "$ledgers"
for size in 10k:10000 100k:100000 1M:1000000; do
  file=$ledgers/${size%%:*}.mdb
  # A rebuilt generator (a changed schema, say) makes the ledgers anew.
  if [ ! -f "$file" ] || [ "$bin/kichoroku-genledger" -nt "$file" ]; then
    rm -f "$file"
    "$bin/kichoroku-genledger" "${size##*:}" "$file"
  fi
done

echo
"$bin/kichoroku-bench" --ledgers="$ledgers" --explain

echo
echo "Start-up in a fresh process (QApplication, data.mdb opened, the main window shown with its totals):"
for size in 10k 100k 1M; do
  "$bin/kichoroku-bench" --ledgers="$ledgers" --startup=$size
done

echo
echo "Start-up on a day whose backup is still to be taken, and backups:"
for size in 10k 100k 1M; do
  "$bin/kichoroku-bench" --ledgers="$ledgers" --startup=$size --backup-day
  "$bin/kichoroku-bench" --ledgers="$ledgers" --backup=$size
done

echo
echo "Benchmarks (progress on standard error; a few minutes):"
"$bin/kichoroku-bench" --ledgers="$ledgers" "$@"
