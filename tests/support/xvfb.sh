# Sourced by the checks that run real windows: an X server of their own.
#
# start_xvfb FIRST LAST LOG: starts Xvfb (1280 x 1024, 24 bits) on the first
# free display number from FIRST to LAST, its output in LOG; exports DISPLAY
# and sets xvfb_pid. Returns 1 when no server could start. Each check uses
# its own range, so checks run side by side never race for a number. The
# caller stops the server (kill "$xvfb_pid").
start_xvfb() {
  local first=$1 last=$2 log=$3 n
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
    xvfb_pid=
  done
  return 1
}

# wait_exit PID: waits up to 10 s for PID (a child of this shell) to end and
# sets exit_code to its exit code; returns 1 while it still runs.
wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && return 1
  wait "$1"
  exit_code=$?
}
