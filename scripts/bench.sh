#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them: bench.sh [filter]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON \
  -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_GUI=OFF
for b in "$root"/build-bench/bin/bench_*; do
  "$b" --benchmark_filter="${1:-.}"
done
