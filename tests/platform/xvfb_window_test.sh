#!/usr/bin/env bash
# Real-window check under Xvfb: the probe opens a 2x window (480 x 640), a
# click at window (100, 200) must arrive as a stylus press at logical
# (50, 100), and closing the window must end the program with exit code 0.
# Exits 77 (skipped) only when Xvfb or xdotool is not installed.
set -u
probe=$1
closer=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
source "$(dirname "$0")/../support/xvfb.sh"

work=$(mktemp -d)
xvfb_pid=
probe_pid=
cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- probe output"; cat "$work/probe.log" 2>/dev/null; exit 1; }

start_xvfb 91 160 "$work/xvfb.log" || fail "could not start Xvfb"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

# MEADOWLEX_WINDOW_PRELOAD: set by scripts/sanitizer-env.sh for the sanitizer build.
LD_PRELOAD="${MEADOWLEX_WINDOW_PRELOAD:-}" "$probe" >"$work/probe.log" 2>&1 &
probe_pid=$!

wait_for() {  # wait_for PATTERN: up to 10 s for a probe output line
  for _ in $(seq 100); do
    grep -q -- "$1" "$work/probe.log" && return 0
    sleep 0.1
  done
  return 1
}

wait_for "^window " || fail "the probe opened no window"
grep -q "^window 480 640$" "$work/probe.log" || fail "window is not 480 x 640"
window=$(timeout 10 xdotool search --sync --onlyvisible --name WindowProbe | head -n 1)
[ -n "$window" ] || fail "xdotool found no window"
xdotool getwindowgeometry "$window" | grep -q "Geometry: 480x640" || fail "X window is not 480x640"

xdotool mousemove --window "$window" 100 200
sleep 0.3
xdotool click 1
wait_for "^press 0 50 100$" || fail "no stylus press at logical (50, 100)"
wait_for "^release 0 50 100$" || fail "no stylus release at logical (50, 100)"

"$closer" "$window" || fail "could not send the close request"
wait_exit "$probe_pid" || fail "the probe did not end after the close request"
probe_pid=
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
grep -q "^exit hook$" "$work/probe.log" || fail "the exit hook did not run"
echo "PASS"
