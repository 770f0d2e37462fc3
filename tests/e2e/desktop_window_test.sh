#!/usr/bin/env bash
# The desktop window under Xvfb: its title and icon, the fullscreen choice
# kept in "config.xml", and the pause when another window takes the focus.
#
# 1. A first start opens a window titled "Meadowlex" with the 64 x 64 icon.
#    A game is started; a second X window takes the focus, and the game
#    shows its pause screen (and stays there when the focus comes back). F11
#    makes the window fullscreen and "config.xml" says "Fullscreen" at once;
#    closing keeps it.
# 2. The next start is fullscreen from the setting alone; Alt+Return makes it
#    a window again, stored as "Window Mode".
# 3. --fullscreen starts fullscreen without changing the setting.
#   desktop_window_test.sh GAME X_CLOSE_WINDOW X_FOCUS_WINDOW X_WINDOW_ICON DATA_DIR
# Exits 77 (skipped) only when Xvfb or xdotool is not installed.
set -u
game=$1
closer=$2
thief=$3
icons=$4
data=$(cd "$5" && pwd)
source "$(dirname "$0")/desktop_support.sh"
desktop_setup 231 300

config=$work/root/data/config.xml
screen_mode() { sed -n 's:.*<ScreenMode>\(.*\)</ScreenMode>.*:\1:p' "$config" 2>/dev/null; }
# expect_fullscreen NAME True|False: snapshot NAME says the window is (not) fullscreen.
expect_fullscreen() {
  [ "$(field "$1" 's["fullscreen"]')" = "$2" ] || fail "$1: fullscreen is not $2"
}
# press KEYS: real key presses through the X server into the focused game window.
press() {
  xdotool windowfocus --sync "$window"
  xdotool key "$1"
  sleep 0.3
}

link_data "$data" "$work/root"

# 1. Title and icon, the pause on a focus loss, then F11. (Clicks come
# first: with no window manager a fullscreen window keeps its size on the X
# server, and clicks would no longer land where SDL expects them.)
start_game --root "$work/root" --scale 2
"$icons" "$window" | grep -qx "64 64" || fail "the window has no 64 x 64 icon"
expect_fullscreen title False
new_easy_game playing
[ "$(field playing 's["screen"], s["focused"]')" = "play True" ] || fail "no game in play with the focus"
mkfifo "$work/thief"
"$thief" <"$work/thief" >"$work/thief.id" 2>>"$work/game.log" &
exec 4>"$work/thief"
for _ in $(seq 50); do [ -s "$work/thief.id" ] && break; sleep 0.1; done
[ -s "$work/thief.id" ] || fail "the second window did not open"
state unfocused
[ "$(field unfocused 's["screen"], s["focused"]')" = "paused False" ] ||
  fail "a focus loss during play did not pause: $(field unfocused 's["screen"], s["focused"]')"
exec 4>&-  # the second window goes; the focus comes back to the game
xdotool windowfocus --sync "$window"
state refocused
[ "$(field refocused 's["screen"], s["focused"]')" = "paused True" ] ||
  fail "the game did not stay paused when the focus came back"

press F11
state switched
expect_fullscreen switched True
[ "$(screen_mode)" = "Fullscreen" ] || fail "F11 was not stored at once (ScreenMode '$(screen_mode)')"
close_game
[ "$game_code" -eq 0 ] || fail "exit code $game_code"
[ "$(screen_mode)" = "Fullscreen" ] || fail "ScreenMode '$(screen_mode)' after closing"

# 2. The setting alone starts fullscreen; Alt+Return goes back to a window.
start_game --root "$work/root" --scale 2
expect_fullscreen title True
press alt+Return
state windowed
expect_fullscreen windowed False
close_game
[ "$game_code" -eq 0 ] || fail "exit code $game_code"
[ "$(screen_mode)" = "Window Mode" ] || fail "Alt+Return was not stored (ScreenMode '$(screen_mode)')"

# 3. --fullscreen for this run only.
start_game --root "$work/root" --scale 2 --fullscreen
expect_fullscreen title True
close_game
[ "$game_code" -eq 0 ] || fail "exit code $game_code"
[ "$(screen_mode)" = "Window Mode" ] || fail "--fullscreen changed the setting to '$(screen_mode)'"
echo "PASS"
