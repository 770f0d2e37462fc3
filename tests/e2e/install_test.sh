#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch prefix lays out the
# game, its data, the desktop entry and the icons; run from there (headless,
# from another folder) with HOME and XDG_DATA_HOME in a scratch home, the
# game finds its data in the prefix and writes the player's files into
# $XDG_DATA_HOME/meadowlex (or ~/.local/share/meadowlex), made private, and
# writes nothing into the prefix.
#   install_test.sh CMAKE BUILD_DIR
set -u
cmake=$1
build=$2
python=/usr/bin/python3
[ -x "$python" ] || python=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAIL install"; exit 1; }
bin=$prefix/bin/meadowlex
[ -x "$bin" ] && ok "bin/meadowlex" || fail "bin/meadowlex is missing"
for f in graphics-pda.tpk logo-pda.tpk font-pda.tpk desktop-pda.tpk sounds.tsa english-common.dic english-full.dic \
    icons/meadowlex-64.png; do
  [ -f "$prefix/share/meadowlex/data/$f" ] || fail "share/meadowlex/data/$f is missing"
done

entry=$prefix/share/applications/meadowlex.desktop
if [ -f "$entry" ]; then
  for line in "Type=Application" "Name=Meadowlex" "Exec=meadowlex" "Icon=meadowlex" "Terminal=false"; do
    grep -qx "$line" "$entry" || fail "the desktop entry lacks $line"
  done
  grep -q '^Categories=Game;' "$entry" || fail "the desktop entry is not in the Game category"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" && ok "desktop entry valid" || fail "desktop-file-validate refused the entry"
  fi
else
  fail "share/applications/meadowlex.desktop is missing"
fi
# Each icon is a PNG of its folder's size.
for size in 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/meadowlex.png
  got=$("$python" -c "import struct,sys; b=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', b[16:24]) if b[:8]==b'\x89PNG\r\n\x1a\n' else '')" "$icon" 2>/dev/null)
  [ "$got" = "$size $size" ] && ok "icon ${size}x${size}" || fail "icon ${size}x${size}: '$got'"
done

listing() { (cd "$prefix" && find . -printf '%p %s %m\n' | sort); }
listing >"$work/prefix.before"

# A short game: the title, a new easy game, then the window closes with the
# game in progress (saved).
printf 'wait 500\nstate -\ntap 120 126\nwait 600\ntap 120 82\nwait 2000\nquit\n' >"$work/game.txt"
# run NAME ENVIRONMENT...: the installed game from / with the scratch home.
run() {
  local name=$1
  shift
  (cd / && env -u XDG_DATA_HOME "$@" "$bin" --headless --script "$work/game.txt") >"$work/$name.out" 2>"$work/$name.err"
}
# player_files NAME FOLDER: the files of a run in FOLDER, private.
player_files() {
  local name=$1 folder=$2 f
  for f in config.xml scores.ths test.dat meadowback.dat; do
    [ -s "$folder/$f" ] || { fail "$name: $folder/$f was not written"; return; }
  done
  [ "$(stat -c %a "$folder")" = 700 ] || fail "$name: $folder is not private ($(stat -c %a "$folder"))"
  ok "$name: the player's files in ${folder#$work/}"
}

mkdir -p "$work/home"
run xdg HOME="$work/home" XDG_DATA_HOME="$work/xdg"
[ $? -eq 0 ] || fail "xdg: exit code $(cat "$work/xdg.err")"
grep -q '"screen":"title"' "$work/xdg.out" || fail "xdg: the installed game did not reach the title"
player_files xdg "$work/xdg/meadowlex"
[ -e "$work/home/.local" ] && fail "xdg: wrote into HOME although XDG_DATA_HOME was set"

run home HOME="$work/home"
[ $? -eq 0 ] || fail "home: exit code"
player_files home "$work/home/.local/share/meadowlex"

run relative HOME="$work/home2" XDG_DATA_HOME=relative/data  # not absolute: ignored
player_files relative "$work/home2/.local/share/meadowlex"

# No folder can be made: the game still runs, says why, and saves nothing anywhere.
touch "$work/a-file"
run blocked HOME="$work/home3" XDG_DATA_HOME="$work/a-file"
[ $? -eq 0 ] || fail "blocked: exit code"
grep -q "cannot create the folder" "$work/blocked.err" && ok "blocked: told on standard error" ||
  fail "blocked: no message: $(cat "$work/blocked.err")"

listing >"$work/prefix.after"
diff "$work/prefix.before" "$work/prefix.after" >"$work/prefix.diff" && ok "nothing written into the prefix" ||
  fail "the prefix changed: $(cat "$work/prefix.diff")"
exit $((failures > 0))
