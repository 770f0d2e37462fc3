"""A long headless game through every screen, for the checked builds: the
sanitizer build runs it as a test, and scripts/valgrind-game runs it under
valgrind's memcheck.

    long_game.py GAME DATA_DIR [--levels N] [--wrap COMMAND]

N levels (default 3) are played to their end; finished fast, each skips
levels, so the game ends far beyond level N.

Plays the title, every instructions page and the options; then a new game in
which every hidden word of N levels is found (by taps and by drags, with a
rejected word, the pause and the menu on the way), saved from the menu,
continued, and left to run out of time; the missed words are revealed, a
name is typed for the high-score table, the table is shown and its reset
refused, and the window is closed. With --wrap the game runs as
`COMMAND GAME ...` (COMMAND split at blanks). Exit status 0 when every step
went as the game's screens promise and the game exited with 0.
"""

import argparse
import os
import stat
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from meadowlex_driver import Game, GameError, make_root, remove_root  # noqa: E402

# Virtual time is free but every frame costs real time under the checkers.
SLOW_LIMIT_MS = 400000


def flowers_ready(state):
    return all(c["tap"] is not None for c in state["cells"] if c["letter"])


def check(condition, what):
    if not condition:
        raise GameError(what)


def front_end(g):
    g.wait_for_screen("title")
    g.press_button("Instructions")
    g.wait_for_screen("instructions")
    for _ in range(4):
        g.press_button(">")
    g.press_button("Back")
    g.wait_for_screen("title")
    g.press_button("Options")
    g.wait_for_screen("options")
    g.press_button("Sound: Normal")
    g.press_button("Effects: Full")
    g.press_button("Effects: Reduced")
    g.press_button("Sound: Off")
    g.press_button("Back")
    g.wait_for_screen("title")


def start_level(g):
    state = g.wait_for(lambda s: s["screen"] == "play" and s["levelRunning"] == 1, SLOW_LIMIT_MS)
    return g.wait_for(flowers_ready, 10000)


def play_level(g, detours):
    """Finds every hidden word of the running level; with detours, first a
    rejected word, the pause by key and by tap, and the menu's options."""
    state = start_level(g)
    level = state["level"]
    if detours:
        for x, y in state["hiddenWords"][0]["path"][:2]:
            g.tap(*g.tap_point(g.state(), x, y))
        g.tap(120, 256)  # the word bar rejects the two letters
        check(g.state()["selection"] == [], "the rejected word left a selection")
        g.key("P")
        check(g.state()["screen"] == "paused", "P did not pause")
        g.tap(120, 160)
        g.key("ESCAPE")
        g.press_button("Options")
        g.wait_for_screen("options")
        g.press_button("Back")
        g.wait_for_screen("menu")
        g.press_button("Continue")
    for index, word in enumerate(state["hiddenWords"]):
        if g.state()["hiddenWords"][index]["state"] != 0:
            continue
        path = [tuple(p) for p in word["path"]]
        (g.drag_cells if index % 2 else g.tap_cells)(path)
        check(g.state()["hiddenWords"][index]["state"] > 0, "%s was not found" % word["text"])
    g.wait_for(lambda s: s["level"] > level, SLOW_LIMIT_MS)


def save_and_continue(g):
    start_level(g)
    g.key("ESCAPE")
    g.press_button("Save")
    g.wait_for_screen("title", SLOW_LIMIT_MS)
    g.press_button("Play Game")
    g.wait_for_screen("chooseLevel")
    g.press_button("Continue Last Game")
    g.wait_for_screen("play")


def run_out_of_time(g):
    start_level(g)
    g.wait_for(lambda s: s["gameOver"] == 1, SLOW_LIMIT_MS * 4, step_ms=2000)
    over = g.wait_for_screen("gameOver", SLOW_LIMIT_MS)
    print("long game: over at level %d with %d points, %d words and %d extra words" %
          (over["level"], over["score"], over["wordsFound"], over["extraWords"]))
    if over["nameEntry"] is not None:
        for ch in "zoe\r":
            keys = {k["label"].lower(): k for k in g.state()["nameEntry"]["keys"]}
            g.tap(*keys["ok" if ch == "\r" else ch]["tap"])
    g.wait(100)
    g.press_button("End")
    g.wait_for_screen("title", SLOW_LIMIT_MS)
    g.press_button("High Scores")
    g.wait_for_screen("hiScores")
    g.press_button("Reset Scores")
    g.press_button("No!")
    g.wait(500)


def play(binary, data, levels):
    root = make_root(data)
    game = Game(binary, root)
    try:
        front_end(game)
        game.press_button("Play Game")
        game.wait_for_screen("chooseLevel")
        game.press_button("New Easy Game")
        for level in range(levels):
            play_level(game, detours=level == 0)
            if level == 0:
                save_and_continue(game)
        run_out_of_time(game)
        code = game.quit(timeout=SLOW_LIMIT_MS // 1000)
        check(code == 0, "the game exited with %s" % code)
        return 0
    except (GameError, AssertionError, OSError) as error:
        print("long game failed: %s\n--- script so far:\n%s\n--- game stderr:\n%s" %
              (error, game.recent_lines(40), game.errors()), file=sys.stderr)
        return 1
    finally:
        stderr = game.errors()
        game.close()
        if stderr.strip():
            print("--- game stderr:\n" + stderr, file=sys.stderr)
        remove_root(root)


def wrapped(binary, command, folder):
    """A script that runs binary under command, for the driver to start."""
    path = os.path.join(folder, "wrapped-game")
    with open(path, "w") as script:
        script.write("#!/bin/sh\nexec %s %s \"$@\"\n" % (command, binary))
    os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("data")
    parser.add_argument("--levels", type=int, default=3)
    parser.add_argument("--wrap", default="")
    args = parser.parse_args()
    binary = os.path.abspath(args.game)
    scratch = None
    if args.wrap:
        scratch = tempfile.mkdtemp(prefix="meadowlex-wrap-")
        binary = wrapped(binary, args.wrap, scratch)
    started = time.time()
    try:
        status = play(binary, os.path.abspath(args.data), args.levels)
    finally:
        if scratch:
            remove_root(scratch)
    print("long game: %d levels, %s in %.0f s" % (args.levels, "passed" if status == 0 else "FAILED",
                                                  time.time() - started))
    return status


if __name__ == "__main__":
    sys.exit(main())
