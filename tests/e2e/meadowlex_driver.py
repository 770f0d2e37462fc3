"""Drives the built game headless through its real input path.

The game runs with `--headless --script -`: every line written to it is a
script command (taps, drags, keys, typed text, waits), so the game sees the
same window messages a player's stylus and keys would send. `state -` answers
with one line of JSON on standard output, which is all the driver knows of
the game. Nothing here calls into the game's code.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from autoplay_lib.session import Session, SessionError, make_program_folder  # noqa: E402

SETTLE_MS = 80  # enough frames for a press and a release to be taken

GameError = SessionError


def make_root(data_dir, parent=None):
    """A program folder whose data/ links the shipped packs, sounds and word
    lists; the files the game writes land in it, beside the links."""
    return make_program_folder(data_dir, parent, prefix="meadowlex-e2e-")


def remove_root(root):
    shutil.rmtree(root, ignore_errors=True)


class Game(Session):
    """A session with the tests' habits: taps and keys settle for a few
    frames, standard error is this run's alone, and the screens' buttons and
    the board's cells are found from the state."""

    def __init__(self, binary, root, file_size_limit=None):
        open(os.path.join(root, "stderr.txt"), "w").close()
        super().__init__(binary, root, file_size_limit=file_size_limit)

    # ---- commands ----

    def sync(self):
        """Returns once the game has run every command sent so far (commands
        other than state are not answered)."""
        self.state()

    def tap(self, x, y, settle=SETTLE_MS):
        super().tap((x, y), settle)

    def key(self, name, settle=SETTLE_MS):
        super().key(name, settle)

    # ---- buttons ----

    def button(self, text, state=None):
        state = state or self.state()
        for b in state["buttons"]:
            if b["text"] == text:
                return b
        return None

    def press_button(self, text):
        """Taps the centre of the button labelled text; fails when the screen has none."""
        state = self.state()
        b = self.button(text, state)
        if b is None:
            raise GameError("no button '%s' on screen %s (%s)" % (text, state["screen"],
                                                                  [x["text"] for x in state["buttons"]]))
        self.tap(b["x"], b["y"])

    def wait_for(self, predicate, limit_ms, step_ms=100):
        """Waits in steps until predicate(state) holds; the state, or raises."""
        waited = 0
        while True:
            state = self.state()
            if predicate(state):
                return state
            if waited >= limit_ms:
                raise GameError("still waiting after %d ms: screen %s" % (waited, state["screen"]))
            self.wait(step_ms)
            waited += step_ms

    def wait_for_screen(self, screen, limit_ms=3000):
        return self.wait_for(lambda s: s["screen"] == screen, limit_ms)

    # ---- the board ----

    @staticmethod
    def tap_point(state, x, y):
        cell = state["cells"][5 * y + x]
        if cell["tap"] is None:
            raise GameError("cell (%d, %d) cannot be tapped" % (x, y))
        return cell["tap"]

    def tap_cells(self, path):
        """Taps each cell of path, taking its tap point from a fresh state
        (flowers sway), then taps the last one again to complete the word."""
        for x, y in list(path) + [path[-1]]:
            point = self.tap_point(self.state(), x, y)
            self.tap(point[0], point[1])

    def drag_cells(self, path):
        """Presses the first cell, moves the held stylus over the others and
        lifts it on the last: the word completes on the release."""
        point = self.tap_point(self.state(), *path[0])
        self.stylus("down", point, SETTLE_MS)
        for x, y in path[1:]:
            point = self.tap_point(self.state(), x, y)
            self.stylus("move", point, SETTLE_MS)
        self.stylus("up", point, SETTLE_MS)
