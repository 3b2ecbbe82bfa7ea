#!/usr/bin/env bash
# Sets up, builds and starts the desktop program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "start: no display found; running on a virtual X server (xvfb-run)" >&2
  exec xvfb-run -a "$root/build/bin/velmora" "$@"
fi
exec "$root/build/bin/velmora" "$@"
