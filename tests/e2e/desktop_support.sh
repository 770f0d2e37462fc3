# Sourced by the desktop checks: the game under Xvfb, fed its script through
# a pipe so that the check can ask for `state` snapshots between real X
# input (xdotool), and closed the way a window manager closes a window.
#
# The caller sets game (the binary) and closer (x_close_window), then calls
# desktop_setup. The functions set game_pid, window and game_code.
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

python=/usr/bin/python3
[ -x "$python" ] || python=python3
work=
xvfb_pid=
game_pid=

desktop_cleanup() {
  exec 3>&- 4>&- 2>/dev/null
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

fail() { echo "FAIL: $*"; echo "--- game output"; cat "$work/game.log" 2>/dev/null; exit 1; }

# desktop_setup FIRST LAST: a scratch folder (work), removed at exit, and an
# X server on a display number from FIRST to LAST; the game's sound goes
# nowhere and its single-instance lock stays in work. Exits 77 (skipped)
# only when Xvfb or xdotool is not installed.
desktop_setup() {
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
  work=$(mktemp -d)
  trap desktop_cleanup EXIT
  start_xvfb "$1" "$2" "$work/xvfb.log" || fail "could not start Xvfb"
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
  export TMPDIR=$work
}

# link_data DATA ROOT: a program folder ROOT whose data/ links the shipped
# files of DATA; the player's files are written beside the links.
link_data() {
  mkdir -p "$2/data"
  for f in "$1"/*.tpk "$1"/*.tsa "$1"/*.dic "$1"/icons; do ln -s "$f" "$2/data/"; done
}

# start_game ARGUMENTS...: the game with its script on a new pipe (fd 3),
# its output in $work/game.log; waits for the title and sets window.
start_game() {
  rm -f "$work/script"
  mkfifo "$work/script"
  # MEADOWLEX_WINDOW_PRELOAD: set by scripts/sanitizer-env.sh for the sanitizer build.
  LD_PRELOAD="${MEADOWLEX_WINDOW_PRELOAD:-}" "$game" "$@" --script - <"$work/script" >>"$work/game.log" 2>&1 &
  game_pid=$!
  exec 3>"$work/script"
  state title
  [ "$(field title 's["screen"]')" = "title" ] || fail "the game does not show the title"
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Meadowlex$' | head -n 1)
  [ -n "$window" ] || fail "xdotool found no Meadowlex window"
}

# state NAME: lets the game run a little, then writes its snapshot to NAME.json.
state() {
  rm -f "$work/$1.json"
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

# button NAME TEXT: "X Y", the centre of the button showing TEXT in snapshot NAME.
button() { field "$1" "\" \".join(str(b[k]) for b in s[\"buttons\"] if b[\"text\"] == \"$2\" for k in (\"x\", \"y\"))"; }

# click X Y: a real click at logical (X, Y), that is window (2X, 2Y) in a 2x window.
click() {
  xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2))
  sleep 0.2
  xdotool click 1
  sleep 0.2
}

# new_easy_game NAME: from the title, real clicks on "Play Game" and "New
# Easy Game"; the snapshot after them is NAME and must show the play screen.
new_easy_game() {
  local play easy
  play=$(button title "Play Game")
  [ -n "$play" ] || fail "no Play Game button on the title"
  click $play
  state levels
  [ "$(field levels 's["screen"]')" = "chooseLevel" ] || fail "the click on Play Game did not reach the level choice"
  easy=$(button levels "New Easy Game")
  [ -n "$easy" ] || fail "no New Easy Game button on the level choice"
  click $easy
  state "$1"
  [ "$(field "$1" 's["screen"]')" = "play" ] || fail "the click on New Easy Game did not start a game"
}

# close_game: ends the script, asks the window to close and waits for the
# game to end; sets game_code.
close_game() {
  exec 3>&-
  "$closer" "$window" || fail "could not send the close request"
  wait_exit "$game_pid" || fail "the game did not end after the close request"
  game_code=$exit_code
  game_pid=
}
