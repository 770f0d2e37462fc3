#!/usr/bin/env bash
# The game binary's command line: good runs, --help and --version exit 0,
# bad options and script lines stop with a message and exit 2, a start-up
# without game data exits 1.
set -u
bin=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
data=$source_dir/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
check() {  # check NAME EXPECTED-CODE PATTERN -- command...
  local name=$1 expected=$2 pattern=$3
  shift 4
  "$@" >out.txt 2>err.txt </dev/null
  local code=$?
  if [ "$code" -ne "$expected" ] || { [ -n "$pattern" ] && ! grep -q -- "$pattern" err.txt out.txt; }; then
    echo "FAIL $name: exit $code (want $expected), output:"; cat out.txt err.txt
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

printf 'wait 100\ntap 120 160\nwait 46\nshot frame.png\nquit\n' >good.txt
printf 'wait 23\nbogus 1 2\n' >bogus.txt
printf 'tap 10\n' >badargs.txt
mkdir empty

check "frames" 0 "" -- "$bin" --headless --frames 3
check "script" 0 "" -- "$bin" --headless --script good.txt
[ "$(head -c 4 frame.png | tail -c 3)" = "PNG" ] || { echo "FAIL shot: no PNG written"; failures=$((failures + 1)); }
check "unknown option" 2 "unknown option '--bogus'" -- "$bin" --bogus
# --help and --version print to standard output and run nothing; the version
# is the title's.
version=$(sed -n 's/.*kGameVersion = "\(.*\)";/\1/p' "$source_dir/src/shell/game_version.h")
check "help" 0 "^usage: meadowlex" -- "$bin" --help --headless
[ -s err.txt ] && { echo "FAIL help: wrote to standard error"; failures=$((failures + 1)); }
grep -q -- "--fullscreen" out.txt || { echo "FAIL help: --fullscreen not described"; failures=$((failures + 1)); }
check "version" 0 "" -- "$bin" --version
[ "$(cat out.txt)" = "meadowlex $version" ] && [ -n "$version" ] && [ ! -s err.txt ] ||
  { echo "FAIL version: printed '$(cat out.txt)', want 'meadowlex $version'"; failures=$((failures + 1)); }
check "frames value" 2 "--frames needs a whole number" -- "$bin" --headless --frames x
check "headless alone" 2 "--headless needs" -- "$bin" --headless
check "missing root" 2 "is not a folder" -- "$bin" --headless --frames 1 --root "$work/nowhere"
check "unknown command" 2 "script line 2: unknown command 'bogus'" -- "$bin" --headless --script bogus.txt
check "bad arguments" 2 "script line 1: tap: expected 2" -- "$bin" --headless --script badargs.txt
check "no game data" 1 "start-up failed" -- "$bin" --headless --frames 1 --root empty

# The game's own start-up and exit through the shipped data, in a program
# folder of its own: the probe file and the settings land in its data/, and
# the state snapshot describes the screen.
mkdir -p game/data
for f in "$data"/*.tpk "$data"/*.tsa "$data"/*.dic; do ln -s "$f" game/data/; done
printf 'wait 50
state -
quit
' >state.txt
check "state" 0 '"screen":"title"' -- "$bin" --headless --root game --script state.txt
grep -q '"board":\[' out.txt || { echo "FAIL state: no board in the snapshot"; failures=$((failures + 1)); }
[ "$(od -An -tx1 game/data/test.dat | tr -d ' \n')" = "697a0000" ] ||
  { echo "FAIL probe: test.dat does not hold 31337"; failures=$((failures + 1)); }
grep -q '<SoundVolume>Normal</SoundVolume>' game/data/config.xml ||
  { echo "FAIL exit: config.xml was not written with the defaults"; failures=$((failures + 1)); }
exit $((failures > 0))
