#!/usr/bin/env bash
# Generates the benchmark ledgers (once, into the build folder) and runs the
# benchmarks against them: query plans, start-up and peak memory in a fresh
# process, then the timed benchmarks, ending with a table of the figures.
# Usage: scripts/run-bench.sh [BUILD_DIR] [benchmark options, e.g. --benchmark_filter=engine]
# BENCH_SIZES chooses the sizes (default "10k 100k 1M"; 10M, ten years, is
# optional: about 2 GB and several minutes to generate). BENCH_LEDGERS_FROM
# names a folder of ready ledgers (10M.mdb …): those found there are linked
# in and only read, not generated again.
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

sizes=${BENCH_SIZES:-10k 100k 1M}
entries() {
  case $1 in
    10k) echo 10000 ;; 100k) echo 100000 ;; 1M) echo 1000000 ;; 10M) echo 10000000 ;;
    *) echo "unknown size $1 (10k, 100k, 1M or 10M)" >&2; exit 2 ;;
  esac
}
mkdir -p "$ledgers"
for size in $sizes; do
  count=$(entries "$size")
  file=$ledgers/$size.mdb
  ready=${BENCH_LEDGERS_FROM:+$BENCH_LEDGERS_FROM/$size.mdb}
  if [ -n "$ready" ] && [ -f "$ready" ]; then
    # Shared with other runs: linked, opened read-only, copied where a benchmark writes.
    ln -sfn "$(realpath "$ready")" "$file"
  elif [ -L "$file" ] || [ ! -f "$file" ] || [ "$bin/kichoroku-genledger" -nt "$file" ]; then
    # A rebuilt generator (a changed schema, say) makes the ledgers anew.
    rm -f "$file"
    "$bin/kichoroku-genledger" "$count" "$file"
  fi
done
bench=("$bin/kichoroku-bench" --ledgers="$ledgers" --sizes="$(echo $sizes | tr ' ' ',')")

echo
"${bench[@]}" --explain

echo
echo "Start-up in a fresh process (QApplication, data.mdb opened, the main window shown with its totals):"
for size in $sizes; do
  "${bench[@]}" --startup=$size
done

echo
echo "Start-up on a day whose backup is still to be taken, and backups:"
for size in $sizes; do
  "${bench[@]}" --startup=$size --backup-day
  "${bench[@]}" --backup=$size
done

echo
echo "Benchmarks (progress on standard error; a few minutes):"
"${bench[@]}" "$@"
