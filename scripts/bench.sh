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
# The image window benchmarks need Qt: a second release build with the
# program's layers, building only those benchmarks.
cmake -S "$root" -B "$root/build-bench-gui" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-bench-gui" --target bench_windows bench_panorama bench_desktop
for b in bench_windows bench_panorama bench_desktop; do
  QT_QPA_PLATFORM=offscreen "$root/build-bench-gui/bin/$b" --benchmark_filter="${1:-.}"
done
