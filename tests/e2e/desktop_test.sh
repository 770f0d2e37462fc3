#!/usr/bin/env bash
# The desktop game under Xvfb: the built binary starts on the SDL2 host in a
# 2x window and shows the title; a real click through the X server on "Play
# Game" reaches the level choice, a click on "New Easy Game" starts a game;
# closing the window ends the program with exit code 0, and the exit hook
# keeps the game in progress as a saved game.
#
# The game reads its script from a pipe: between the clicks the test asks for
# `state` snapshots and lets frames run with `wait`; the clicks themselves go
# through xdotool and the X server like a player's.
#   desktop_test.sh GAME X_CLOSE_WINDOW DATA_DIR
# Exits 77 (skipped) only when Xvfb or xdotool is not installed.
set -u
game=$1
closer=$2
data=$(cd "$3" && pwd)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
python=/usr/bin/python3
[ -x "$python" ] || python=python3

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  exec 3>&- 2>/dev/null
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- game output"; cat "$work/game.log" 2>/dev/null; exit 1; }

# Start Xvfb on the first free display number.
for n in $(seq 161 230); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    export DISPLAY=":$n"
    break
  fi
  xvfb_pid=
done
[ -n "${DISPLAY:-}" ] && [ -n "$xvfb_pid" ] || fail "could not start Xvfb"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
export TMPDIR=$work  # the single-instance lock of this copy only

# A program folder of its own: the shipped data linked, the player's files written beside it.
mkdir -p "$work/root/data"
for f in "$data"/*.tpk "$data"/*.tsa "$data"/*.dic; do ln -s "$f" "$work/root/data/"; done
mkfifo "$work/script"
# MEADOWLEX_WINDOW_PRELOAD: set by scripts/sanitizer-env.sh for the sanitizer build.
LD_PRELOAD="${MEADOWLEX_WINDOW_PRELOAD:-}" "$game" --root "$work/root" --scale 2 --script - <"$work/script" \
  >"$work/game.log" 2>&1 &
game_pid=$!
exec 3>"$work/script"

# state NAME: lets the game run a little, then writes its snapshot to NAME.json.
state() {
  echo "wait 400" >&3
  echo "state $work/$1.json" >&3
  for _ in $(seq 100); do
    [ -s "$work/$1.json" ] && "$python" -c "import json,sys; json.load(open(sys.argv[1]))" "$work/$1.json" \
      2>/dev/null && return 0
    sleep 0.1
  done
  fail "no state snapshot $1"
}
# field NAME EXPRESSION: a value from snapshot NAME (EXPRESSION in Python over s).
field() { "$python" -c "import json,sys; s=json.load(open(sys.argv[1])); print($2)" "$work/$1.json"; }
# click X Y: a real click at logical (X, Y), that is window (2X, 2Y).
click() {
  xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2))
  sleep 0.2
  xdotool click 1
  sleep 0.2
}

state title
[ "$(field title 's["screen"]')" = "title" ] || fail "the game does not show the title"
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Meadowlex$' | head -n 1)
[ -n "$window" ] || fail "xdotool found no Meadowlex window"
xdotool getwindowgeometry "$window" | grep -q "Geometry: 480x640" || fail "the window is not 480x640"

play=$(field title '" ".join(str(b[k]) for b in s["buttons"] if b["text"] == "Play Game" for k in ("x", "y"))')
[ -n "$play" ] || fail "no Play Game button on the title"
click $play
state levels
[ "$(field levels 's["screen"]')" = "chooseLevel" ] || fail "the click on Play Game did not reach the level choice"

easy=$(field levels '" ".join(str(b[k]) for b in s["buttons"] if b["text"] == "New Easy Game" for k in ("x", "y"))')
[ -n "$easy" ] || fail "no New Easy Game button on the level choice"
click $easy
state game
[ "$(field game 's["screen"], s["difficulty"], s["level"]')" = "play 1 0" ] ||
  fail "the click on New Easy Game did not start an easy game: $(field game 's["screen"], s["difficulty"]')"

# The script ends; the window stays until it is closed.
exec 3>&-
"$closer" "$window" || fail "could not send the close request"
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after the close request"
wait "$game_pid"
code=$?
game_pid=
[ "$code" -eq 0 ] || fail "exit code $code"
[ -f "$work/root/data/meadowback.dat" ] || fail "the game in progress was not saved at exit"
[ "$(head -c 2 "$work/root/data/meadowback.dat" | od -An -tu1 | tr -s ' ')" = " 1 1" ] ||
  fail "the saved game is not marked valid"
grep -q '<SoundVolume>Normal</SoundVolume>' "$work/root/data/config.xml" || fail "config.xml was not written"
echo "PASS"
