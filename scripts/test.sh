#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a normal build and once with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The print tests print through a real CUPS PDF queue. Without one (no CUPS
# here) they skip, except under CI, where the end-to-end print must run.
if queue=$("$root/scripts/cups-pdf-queue.sh"); then
  eval "export $(echo "$queue" | tr '\n' ' ')"
elif [[ "${CI:-}" == "true" ]]; then
  echo "test: CUPS with a PDF queue is required under CI" >&2
  exit 1
fi

run_suite() {
  local folder=$1
  shift
  echo "== $folder: build"
  "$root/scripts/build.sh" "$folder" "$@"
  echo "== $folder: test"
  # Tests that need a real X server get one; the rest run offscreen.
  (cd "$root/$folder" && xvfb-run -a ctest --output-on-failure -j "$jobs" --timeout 600)
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
