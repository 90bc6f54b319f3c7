#!/usr/bin/env bash
# Generates the benchmark ledgers (once) and runs the benchmarks against them.
set -euo pipefail
build=${1:-build}
echo "no benchmarks yet"
