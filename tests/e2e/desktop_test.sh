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
source "$(dirname "$0")/desktop_support.sh"
desktop_setup 161 230

# A program folder of its own: the shipped data linked, the player's files written beside it.
link_data "$data" "$work/root"
start_game --root "$work/root" --scale 2
xdotool getwindowgeometry "$window" | grep -q "Geometry: 480x640" || fail "the window is not 480x640"

new_easy_game game
[ "$(field game 's["difficulty"], s["level"]')" = "1 0" ] ||
  fail "the click on New Easy Game did not start an easy game: $(field game 's["difficulty"]')"

# The script ends; the window stays until it is closed.
close_game
[ "$game_code" -eq 0 ] || fail "exit code $game_code"
[ -f "$work/root/data/meadowback.dat" ] || fail "the game in progress was not saved at exit"
[ "$(head -c 2 "$work/root/data/meadowback.dat" | od -An -tu1 | tr -s ' ')" = " 1 1" ] ||
  fail "the saved game is not marked valid"
grep -q '<SoundVolume>Normal</SoundVolume>' "$work/root/data/config.xml" || fail "config.xml was not written"
echo "PASS"
