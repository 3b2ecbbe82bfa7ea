#!/usr/bin/env bash
# own-x-server.sh [--window-manager] WIDTHxHEIGHT COMMAND [ARGUMENT...]
#
# Runs COMMAND on an X server of its own (Xvfb) with one screen of WIDTH x
# HEIGHT pixels, and ends the server afterwards. Tests that move the real
# pointer or need a screen of a given size run this way: each has its
# pointer and its focus to itself, so several can run at once. There is no
# window manager unless --window-manager asks for one (openbox, as a user's
# desktop has one: it frames, places, maximises and focuses the windows).
# The exit status is COMMAND's.
set -uo pipefail

window_manager=
if [[ ${1:-} == --window-manager ]]; then
  window_manager=openbox
  shift
fi
if [[ $# -lt 2 || ! $1 =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "usage: own-x-server.sh [--window-manager] WIDTHxHEIGHT COMMAND [ARGUMENT...]" >&2
  exit 2
fi
size=$1
shift

work=$(mktemp -d "${TMPDIR:-/tmp}/own-x-server.XXXXXX")
server=
manager=
cleanup() {
  if [[ -n $manager ]]; then
    kill "$manager" 2>/dev/null
    wait "$manager" 2>/dev/null
  fi
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server takes a display number only when no other server holds it; it
# writes the number once it accepts clients, and exits when the number is
# taken. The numbers start at a random place well above those that people
# and xvfb-run use by hand.
display=
first=$((200 + RANDOM % 600))
for ((n = first; n < first + 50; ++n)); do
  : >"$work/ready"
  Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -displayfd 3 \
    3>"$work/ready" >"$work/log" 2>&1 &
  server=$!
  for ((tick = 0; tick < 200; ++tick)); do
    if [[ -s $work/ready ]]; then
      display=$(tr -d '[:space:]' <"$work/ready")
      break
    fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  [[ -n $display ]] && break
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
done
if [[ -z $display ]]; then
  echo "own-x-server.sh: no X server could be started" >&2
  cat "$work/log" >&2
  exit 1
fi

# The window manager is ready once it names its check window on the root.
manager_ready() {
  DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
if [[ -n $window_manager ]]; then
  DISPLAY=":$display" "$window_manager" >"$work/manager.log" 2>&1 &
  manager=$!
  for ((tick = 0; tick < 200; ++tick)); do
    manager_ready && break
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.05
  done
  if ! manager_ready; then
    echo "own-x-server.sh: the window manager $window_manager did not start" >&2
    cat "$work/manager.log" >&2
    exit 1
  fi
fi

DISPLAY=":$display" "$@"
