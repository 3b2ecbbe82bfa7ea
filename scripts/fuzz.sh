#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one: fuzz.sh NAME [seconds]
# New inputs that find new coverage are added to fuzz/corpus/NAME.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --fuzz
CC=clang CXX=clang++ "$root/scripts/build.sh" build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_BUILD_FUZZ=ON -DVELMORA_BUILD_GUI=OFF -DVELMORA_BUILD_TESTS=OFF
name=$1
seconds=${2:-600}
mkdir -p "$root/fuzz/corpus/$name" "$root/build-fuzz/crashes/$name"
cd "$root/build-fuzz/crashes/$name"
"$root/build-fuzz/bin/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -max_len=65536 "$root/fuzz/corpus/$name"
