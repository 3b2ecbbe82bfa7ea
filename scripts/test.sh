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

build() {
  local folder=$1
  shift
  echo "== $folder: build"
  "$root/scripts/build.sh" "$folder" "$@"
}

run_tests() {
  echo "== $1: test"
  # Tests that need a real X server get one; the rest run offscreen.
  (cd "$root/$1" && xvfb-run -a ctest --output-on-failure -j "$jobs" --timeout 600)
}

sanitize_options=(-DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON)
# The benchmarks are built too (not run), so that they keep compiling.
build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_BENCH=ON

# Much of the normal test run waits on timers and on the X server (the
# examples play in real time), so the sanitizer build compiles meanwhile, at
# a lower priority than the tests.
mkdir -p "$root/build-sanitize"
sanitize_log=$root/build-sanitize/build.log
echo "== build-sanitize: build (beside the tests of build, log in $sanitize_log)"
nice -n 10 "$root/scripts/build.sh" build-sanitize "${sanitize_options[@]}" >"$sanitize_log" 2>&1 &
sanitize_build=$!

status=0
run_tests build || status=$?
if ! wait "$sanitize_build"; then
  tail -n 100 "$sanitize_log" >&2
  echo "test: the sanitizer build failed" >&2
  exit 1
fi
((status == 0)) || exit "$status"
run_tests build-sanitize
