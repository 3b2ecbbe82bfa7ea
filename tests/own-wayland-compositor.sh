#!/usr/bin/env bash
# own-wayland-compositor.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
#
# Runs COMMAND as a native Wayland client (QT_QPA_PLATFORM=wayland) of a
# weston of its own, with one output of WIDTH x HEIGHT pixels, and ends the
# compositor afterwards. Weston runs with its X11 backend inside an X server
# of its own (own-x-server.sh), which gives it a seat: a keyboard focus and
# a pointer, as on a desktop. The exit status is COMMAND's.
#
# Without weston or Qt's Wayland plugin, or when the compositor does not
# come up in time, the command is skipped (exit status 77) with a message;
# under CI (CI=true) that is a failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

give_up() {
  if [[ "${CI:-}" == "true" ]]; then
    echo "own-wayland-compositor.sh: $1 (required under CI)" >&2
    exit 1
  fi
  echo "own-wayland-compositor.sh: $1: skipped" >&2
  exit 77
}

if [[ "${1:-}" != inside ]]; then
  if [[ $# -lt 2 || ! $1 =~ ^[0-9]+x[0-9]+$ ]]; then
    echo "usage: own-wayland-compositor.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]" >&2
    exit 2
  fi
  command -v weston >/dev/null || give_up "weston is not installed"
  plugin_found=
  for dir in $(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null) /usr/lib/*/qt6/plugins; do
    [[ -e $dir/platforms/libqwayland-generic.so ]] && plugin_found=1
  done
  [[ -n $plugin_found ]] || give_up "Qt's Wayland plugin (qt6-wayland) is not installed"
  # Inside an X server of its own, this script starts weston.
  exec "$here/own-x-server.sh" "$1" "$0" inside "$@"
fi
shift
size=$1
shift

runtime=$(mktemp -d "${TMPDIR:-/tmp}/own-wayland.XXXXXX")
chmod 700 "$runtime"
compositor=
cleanup() {
  if [[ -n $compositor ]]; then
    kill "$compositor" 2>/dev/null
    wait "$compositor" 2>/dev/null
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

socket=wayland-test
XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --socket=$socket \
  --width="${size%x*}" --height="${size#*x}" --idle-time=0 --log="$runtime/weston.log" \
  >/dev/null 2>&1 &
compositor=$!
# Weston opens its socket once its shell and output are up.
for ((tick = 0; tick < 200; ++tick)); do
  [[ -S $runtime/$socket ]] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.05
done
if [[ ! -S $runtime/$socket ]]; then
  cat "$runtime/weston.log" >&2 2>/dev/null
  give_up "weston did not come up"
fi

# The command talks Wayland only: no X display to fall back to.
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
