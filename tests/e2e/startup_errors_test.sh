#!/usr/bin/env bash
# A start-up that fails says on standard error which file or device failed
# and why, one line each, then "start-up failed", and exits 1: each of the
# four image packs missing, cut short, with a corrupt stream, not a pack at
# all or a folder in its place; each word list missing, empty or a folder;
# and the desktop game with no display. A sound archive that cannot be used
# is told too, but the game starts, silent.
set -u
bin=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
  echo "FAIL $1"; shift
  [ $# -gt 0 ] && cat "$@"
  failures=$((failures + 1))
}

# A program folder whose data/ links the shipped files.
fresh_game() {
  rm -rf game && mkdir -p game/data
  for f in "$data"/*.tpk "$data"/*.tsa "$data"/*.dic; do ln -s "$f" game/data/; done
}

# check NAME CODE -- command...: the command exits with CODE and writes
# exactly want.txt to standard error.
check() {
  local name=$1 want_code=$2
  shift 3
  "$@" >out.txt 2>err.txt </dev/null
  local code=$?
  if [ "$code" -ne "$want_code" ]; then
    fail "$name: exit $code, want $want_code" err.txt
  elif ! cmp -s err.txt want.txt; then
    echo "FAIL $name: standard error differs (want, then got):"; cat want.txt err.txt
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# expect NAME PROBLEM -- command...: exit 1, and standard error is exactly the
# problem line and the closing line.
expect() {
  printf 'meadowlex: %s\nmeadowlex: start-up failed\n' "$2" >want.txt
  check "$1" 1 "${@:3}"
}

# Damages pack copies: cut after 10 bytes, every third byte of the stream
# flipped, a PNG picture in its place, a folder.
damage() {  # damage KIND SOURCE TARGET
  case $1 in
    cut) head -c 10 "$2" >"$3" ;;
    corrupt) python3 -c 'import sys
b = bytearray(open(sys.argv[1], "rb").read())
for i in range(20, len(b), 3): b[i] ^= 0x5A
open(sys.argv[2], "wb").write(b)' "$2" "$3" ;;
    foreign) python3 -c 'import struct, sys, zlib
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
rows = b"".join(b"\0" + bytes(6) for _ in range(2))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)) +
                              chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))' "$3" ;;
    folder) mkdir "$3" ;;
  esac
}

root=$(pwd)/game
for pack in graphics-pda logo-pda font-pda desktop-pda; do
  file=$root/data/$pack.tpk
  fresh_game
  rm "$file"
  expect "$pack missing" "$file: missing" -- "$bin" --headless --frames 1 --root game
  for kind in cut corrupt foreign folder; do
    fresh_game
    rm "$file"
    damage "$kind" "$data/$pack.tpk" "$file"
    case $kind in
      cut) reason="damaged: bad size (10 bytes, shorter than the 16-byte header)" ;;
      corrupt) reason="damaged: decompression failed (the zlib stream is corrupt or cut short)" ;;
      # Read as a pack header, the PNG signature's sixth byte asks for a
      # palette, which the small picture does not hold.
      foreign) reason='damaged: bad magic (it does not begin with "TPK1"), bad size (the 768-byte palette is cut short)' ;;
      folder) reason="unreadable (Is a directory)" ;;
    esac
    expect "$pack $kind" "$file: $reason" -- "$bin" --headless --frames 1 --root game
  done
done

for list in english-common english-full; do
  file=$root/data/$list.dic
  fresh_game
  rm "$file"
  expect "$list missing" "$file: missing" -- "$bin" --headless --frames 1 --root game
  fresh_game
  rm "$file" && : >"$file"
  expect "$list empty" "$file: holds no words" -- "$bin" --headless --frames 1 --root game
  fresh_game
  rm "$file" && mkdir "$file"
  expect "$list folder" "$file: unreadable (Is a directory)" -- "$bin" --headless --frames 1 --root game
done

# sound NAME REASON: the game starts without sound and says why on standard error.
sound() {
  printf 'meadowlex: %s: %s; the game runs without sound\n' "$root/data/sounds.tsa" "$2" >want.txt
  check "$1" 0 -- "$bin" --headless --frames 1 --root game
}
fresh_game
rm game/data/sounds.tsa
sound "sounds missing" missing
fresh_game
rm game/data/sounds.tsa && head -c 10 "$data/sounds.tsa" >game/data/sounds.tsa
sound "sounds cut" "damaged (not a sound archive)"

# The desktop game where no display server can be reached: SDL would fall
# back to a driver that shows nothing. The lock folder and the runtime folder
# are this run's own, so no other copy of the game or display server counts.
fresh_game
mkdir -m 700 xdg
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TMPDIR="$work" XDG_RUNTIME_DIR="$work/xdg" \
  SDL_AUDIODRIVER=dummy "$bin" --frames 1 --root game >out.txt 2>err.txt </dev/null
code=$?
display_line='^meadowlex: the display could not be opened: .*(SDL: .*); neither DISPLAY nor WAYLAND_DISPLAY is set$'
if [ "$code" -ne 1 ]; then
  fail "no display: exit $code, want 1" err.txt
elif ! grep -Eq "$display_line" err.txt || [ "$(tail -n 1 err.txt)" != "meadowlex: start-up failed" ]; then
  fail "no display: standard error does not name the display and SDL's reason" err.txt
else
  echo "ok   no display"
fi
[ -e game/data/config.xml ] && fail "no display: the settings were written though nothing loaded"
exit $((failures > 0))
