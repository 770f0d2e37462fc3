"""Reference screenshots of every screen, taken from the built game running
headless through its real input path, compared pixel by pixel with the PNGs
in tests/fixtures/screens/.

    screens_test.py GAME TOOL DATA_DIR FIXTURES_DIR [OUT_DIR]

The headless clock is virtual and the game seeds its random numbers from it,
so the same script gives the same pictures. On a mismatch the new picture is
left in OUT_DIR (default: a temporary folder, named in the message).

Regenerating the references on purpose, after looking at every new picture:
    MEADOWLEX_UPDATE_SCREENS=1 ctest -R e2e.screens
writes each picture over its reference instead of comparing, and exits with
the skip code so that no such run passes for a check.
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from meadowlex_driver import Game, make_root, remove_root  # noqa: E402
from play_through_test import all_flowers_in_bloom, write_scores_file  # noqa: E402
import play_through_test  # noqa: E402
from png_image import differing_pixels, read_png  # noqa: E402

SKIPPED = 77
FADE_MS = 500  # the cross-fade of a screen change is over after 15 frames


class ShotTaker:
    def __init__(self, game, folder):
        self.game = game
        self.folder = folder
        self.names = []

    def shot(self, name, settle_ms=FADE_MS):
        if settle_ms:
            self.game.wait(settle_ms)
        self.game.shot(os.path.join(self.folder, name + ".png"))
        self.names.append(name)


def select_candidate(game):
    """Two letters of the first hidden word: the word bar shows them and the
    word's slot in the list shows them as a candidate."""
    state = game.state()
    for x, y in state["hiddenWords"][0]["path"][:2]:
        game.tap(*game.tap_point(game.state(), x, y))


def play_everything(game, root, shots):
    g = game
    g.wait_for_screen("title")
    shots.shot("title", 1000)
    g.press_button("Instructions")
    for page in range(1, 5):
        shots.shot("instructions_%d" % page)
        g.press_button(">")
    g.press_button("Back")
    g.wait_for_screen("title")
    g.press_button("Options")
    shots.shot("options")
    g.press_button("Back")
    g.wait_for_screen("title")
    g.press_button("Play Game")
    shots.shot("choose_level")
    g.press_button("New Easy Game")
    g.wait_for_screen("play")
    shots.shot("intro", 1800)
    g.wait_for(lambda s: s["levelRunning"] == 1, 5000)
    g.wait_for(all_flowers_in_bloom, 5000)
    g.wait(1500)  # the petals of the growing flowers have fallen
    select_candidate(g)
    shots.shot("play_selection", 200)
    g.tap(120, 256)  # the word bar rejects the two letters
    word = g.state()["hiddenWords"][1]
    g.tap_cells([tuple(p) for p in word["path"]])
    shots.shot("petals", 0)
    shots.shot("flying_word", 500)
    g.key("P")
    shots.shot("paused")
    g.key("P")
    g.key("ESCAPE")
    shots.shot("menu")
    g.press_button("Save")  # the folder in the way makes it fail
    shots.shot("save_failed", 300)
    g.sync()
    shutil.rmtree(os.path.join(root, "data", "meadowback.dat"))
    g.wait(3000)
    g.key("ESCAPE")
    g.press_button("Save")
    g.wait_for_screen("title", 6000)
    g.press_button("Play Game")
    shots.shot("choose_level_saved")
    g.press_button("Continue Last Game")
    g.wait_for_screen("play")
    g.wait_for(lambda s: s["gameOver"] == 1, 200000, step_ms=2000)
    g.wait_for_screen("gameOver", 30000)
    shots.shot("game_over_name_entry")
    for ch in "zoe\r":
        keys = {k["label"].lower(): k for k in g.state()["nameEntry"]["keys"]}
        g.tap(*keys["ok" if ch == "\r" else ch]["tap"])
    shots.shot("game_over_restart_end")
    g.press_button("End")
    g.wait_for_screen("title")
    g.press_button("High Scores")
    shots.shot("high_scores")
    g.press_button("Reset Scores")
    shots.shot("high_scores_confirm")
    g.press_button("No!")
    g.sync()


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    binary, tool, data, fixtures = (os.path.abspath(a) for a in sys.argv[1:5])
    out = os.path.abspath(sys.argv[5]) if len(sys.argv) > 5 else tempfile.mkdtemp(prefix="meadowlex-screens-")
    os.makedirs(out, exist_ok=True)
    references = os.path.join(fixtures, "screens")
    updating = os.environ.get("MEADOWLEX_UPDATE_SCREENS") == "1"
    play_through_test.TOOL = tool

    # Before the game starts: a short table, so that the game's score is a
    # new high score, and the saved game's name taken by a folder, so that
    # the first save fails.
    root = make_root(data)
    write_scores_file(os.path.join(root, "data", "scores.ths"),
                      [("Ada", 200000), ("Bo", 150000), ("Cy", 30), ("Di", 20), ("Ed", 10)])
    blocked = os.path.join(root, "data", "meadowback.dat")
    os.mkdir(blocked)
    open(os.path.join(blocked, "keep"), "w").close()
    game = Game(binary, root)
    shots = ShotTaker(game, out)
    try:
        play_everything(game, root, shots)
        code = game.quit()
        if code != 0:
            sys.exit("the game ended with %d" % code)
    except Exception:
        print("--- script so far:\n" + game.recent_lines(30))
        print("--- game stderr:\n" + game.errors())
        raise
    finally:
        game.close()
        remove_root(root)

    if updating:
        os.makedirs(references, exist_ok=True)
        for name in shots.names:
            shutil.copyfile(os.path.join(out, name + ".png"), os.path.join(references, name + ".png"))
        print("wrote %d references into %s" % (len(shots.names), references))
        sys.exit(SKIPPED)
    failures = []
    for name in shots.names:
        reference = os.path.join(references, name + ".png")
        if not os.path.exists(reference):
            failures.append("%s: no reference %s" % (name, reference))
            continue
        count = differing_pixels(read_png(reference), read_png(os.path.join(out, name + ".png")))
        if count is None:
            failures.append("%s: the picture has another size than its reference" % name)
        elif count:
            failures.append("%s: %d pixels differ (new picture in %s)" % (name, count, out))
        else:
            print("ok   %s" % name)
    for failure in failures:
        print("FAIL " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
