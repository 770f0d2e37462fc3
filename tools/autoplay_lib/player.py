"""The automatic player: plays a level like a person with a stylus.

It traces the hidden words by tapping or dragging along their paths (tap
points from the latest snapshot, since the flowers sway), completes some
extra words it spots on the board, makes the usual mistakes (a word that is
no word, a selection cut back, a letter tapped twice, a cell too far away,
an extra word traced twice), pauses, opens the menu and its options, and
some levels it dawdles so that fewer levels are skipped. Every input is
reported to the referee before the snapshot that shows its effect.
"""

from . import board, rules
from .session import FRAME_MS, MOVE_MS

FINISHES = ("last", "bar", "rtap", "drag", "wobble")
MISTAKES = ("reject", "cutback", "lonely", "far", "stays", "again", "ninth")
# Chance of each skip outcome a level aims for: 0, 1, 2 or 3 levels skipped.
SKIP_AIMS = (0.2, 0.2, 0.25, 0.35)
SKIP_BANDS = ((-1, 95), (96, 115), (116, 135), (136, 999))
BLOOM_LIMIT_MS = 5000
POLL_MS = 4 * FRAME_MS


class PlayError(Exception):
    """The player could not go on (the game did not do what it must for a
    person to carry on playing)."""


class LevelPlayer:
    def __init__(self, session, referee, lists, rng, log):
        self.session = session
        self.referee = referee
        self.lists = lists
        self.rng = rng
        self.log = log
        self.state = None

    # ---- snapshots ----

    def observe(self):
        self.state = self.session.state()
        self.referee.observe(self.state)
        return self.state

    def wait(self, ms):
        self.session.wait(ms)
        return self.observe()

    def wait_until(self, predicate, limit_ms, step_ms=POLL_MS, what="the game"):
        waited = 0
        state = self.observe()
        while not predicate(state):
            if waited >= limit_ms:
                raise PlayError("waited %d ms for %s (screen %s, level %s)" % (
                    waited, what, state["screen"], state["level"] + 1))
            state = self.wait(step_ms)
            waited += step_ms
        return state

    # ---- the stylus on the board ----

    def tap_cell(self, cell):
        point = board.tap_point(self.state, cell)
        if point is None:
            raise PlayError("cell %s takes no tap" % (cell,))
        self.referee.press(cell)
        self.session.tap(point)
        return self.observe()

    def tap_word_bar(self, right_button=False):
        self.referee.word_bar()
        if right_button:
            self.session.right_tap(board.word_bar_point(self.state))
        else:
            self.session.tap(board.word_bar_point(self.state))
        return self.observe()

    def clear_selection(self):
        """Presses the first selected letter, which empties the selection."""
        if self.state["selection"]:
            self.tap_cell(tuple(self.state["selection"][0]))

    def tap_path(self, path):
        for cell in path:
            self.tap_cell(cell)

    def drag_path(self, path, wobble=False):
        """Presses the first cell, moves the held stylus across the others
        and lifts it; with wobble it goes back over the first letter on the
        way, which must not cut the selection."""
        self.referee.press(path[0])
        self.session.stylus("down", board.tap_point(self.state, path[0]))
        self.observe()
        for i, cell in enumerate(path[1:], 1):
            point = board.tap_point(self.state, cell)
            self.referee.drag_over(cell)
            self.session.stylus("move", point)
            self.observe()
            if wobble and i == 1 and len(path) > 2:
                self.referee.drag_over(path[0])
                self.session.stylus("move", board.tap_point(self.state, path[0]))
                self.observe()
        self.referee.release()
        self.session.stylus("up", point, MOVE_MS)
        return self.observe()

    def trace(self, path, finish):
        """Traces path and completes it: tapping its last letter again, the
        word bar, the second button, or by lifting the stylus after a drag."""
        self.clear_selection()
        if finish in ("drag", "wobble") and len(path) > 1:
            return self.drag_path(path, wobble=finish == "wobble")
        self.tap_path(path)
        if finish == "bar":
            return self.tap_word_bar()
        if finish == "rtap":
            return self.tap_word_bar(right_button=True)
        return self.tap_cell(path[-1])

    # ---- a level ----

    def wait_for_bloom(self):
        def ready(s):
            return s["levelRunning"] and (s["gameOver"] or all(
                c["tap"] for c in s["cells"] if c["uses"] > 0))
        return self.wait_until(ready, BLOOM_LIMIT_MS, FRAME_MS * 2, "the flowers to open")

    def hidden_left(self):
        return [(k, w) for k, w in enumerate(self.state["hiddenWords"]) if w["state"] == 0]

    def find_hidden(self, k):
        word = self.state["hiddenWords"][k]
        if word["state"] != 0:
            return  # found before a save, and gone from the list after the continue
        finish = self.rng.choice(FINISHES)
        path = [tuple(p) for p in word["path"]]
        if self.rng.random() < 0.3:
            path = board.other_path(self.state, word["text"], path) or path  # only the text counts
        self.trace(path, finish)
        if self.state["hiddenWords"][k]["state"] == 0 and not self.state["gameOver"]:
            raise PlayError("%r was traced (%s) but is still hidden" % (word["text"], finish))

    def find_extra(self):
        hidden = {w["text"] for w in self.state["hiddenWords"]}
        found = self.referee.model.found
        options = {t: p for t, p in board.traceable_words(self.state, self.lists).items()
                   if t not in hidden and t not in found}
        if not options:
            return False
        text = self.rng.choice(sorted(options))
        self.trace(options[text], self.rng.choice(FINISHES))
        return True

    def mistake(self, kind):
        s = self.state
        self.clear_selection()
        if kind == "reject":
            path = board.non_word_path(s, self.lists, self.rng, self.rng.choice((2, 3)))
            if path:
                self.tap_path(path)
                self.tap_word_bar(right_button=self.rng.random() < 0.3)
        elif kind == "cutback":
            long_words = [w for _, w in self.hidden_left() if len(w["path"]) >= 4]
            if long_words:
                path = [tuple(p) for p in self.rng.choice(long_words)["path"]]
                self.tap_path(path[:4])
                self.tap_cell(path[1])  # back to two letters
                self.tap_cell(path[0])  # and to none
        elif kind == "lonely":
            cells = sorted(board.tappable_letters(s))
            if cells:
                cell = self.rng.choice(cells)
                self.tap_cell(cell)
                self.tap_cell(cell)
        elif kind == "far":
            cells = sorted(board.tappable_letters(s))
            if cells:
                cell = self.rng.choice(cells)
                other = board.far_cell(s, cell)
                self.tap_cell(cell)
                if other:
                    self.tap_cell(other)  # not a neighbour: ignored
                self.clear_selection()
        elif kind == "stays":
            path = board.non_word_path(s, self.lists, self.rng, 3)
            if path:
                self.tap_path(path)
                self.tap_cell(path[-1])  # no word: the selection stays
                self.clear_selection()
        elif kind == "ninth":
            chain = board.long_chain(s, rules.MAX_SELECTION + 1)
            if len(chain) > 2:
                self.tap_path(chain)  # a ninth letter is refused
                self.clear_selection()
        elif kind == "again":
            traced = board.traceable_words(s, self.lists)
            again = [t for t in sorted(self.referee.model.found) if t in traced]
            if again:
                text = self.rng.choice(again)
                self.trace(traced[text], "bar")

    def dawdle_before_last_word(self, aim):
        """Waits until the clock, with the last word's bonus, has come down
        into the band of the skip outcome aimed for."""
        low, high = SKIP_BANDS[aim]

        def low_enough(s):
            c = s["clock"]
            return s["gameOver"] or c + rules.time_bonus(c) <= high
        step = max(FRAME_MS, min(1000, self.state["clockStep"] // 2))
        self.wait_until(low_enough, 600000, step, "the clock to come down to %d" % high)

    def play_level(self, plan, interrupt):
        """Plays the running level to its end: every hidden word, and the
        extra words, mistakes and interruptions of plan. Returns False when
        the game ended first."""
        self.wait_for_bloom()
        todo = [("hidden", k) for k, _ in self.hidden_left()]
        self.rng.shuffle(todo)
        extras = [("extra", None)] * plan["extras"] + [("mistake", m) for m in plan["mistakes"]]
        extras += [("interrupt", i) for i in plan["interrupts"]]
        for item in extras:
            todo.insert(self.rng.randrange(len(todo)), item)  # never after the last hidden word
        last = todo[-1]
        for kind, arg in todo:
            if self.state["gameOver"]:
                return False
            if plan["aim"] < 2 and self.rng.random() < 0.3:
                self.wait(self.rng.randrange(1, 6) * self.state["clockStep"])  # a lull: words found at lower clocks
            if kind == "hidden":
                if (kind, arg) == last:
                    self.dawdle_before_last_word(plan["aim"])
                    if self.state["gameOver"]:
                        return False
                self.find_hidden(arg)
            elif kind == "extra":
                self.find_extra()
            elif kind == "mistake":
                self.mistake(arg)
            else:
                interrupt(arg)
                if self.state["screen"] != "play":
                    return not self.state["gameOver"]
        return not self.state["gameOver"]

    def make_plan(self, calm):
        """What this level holds besides its hidden words; a calm level
        (--calm, or a fast test) only finds its words."""
        rng = self.rng
        aim = rng.choices(range(4), SKIP_AIMS)[0]
        if calm:
            return {"aim": aim, "extras": 0, "mistakes": [], "interrupts": []}
        return {
            "aim": aim,
            "extras": rng.choice((0, 0, 1, 1, 2, 3)),
            "mistakes": [m for m in MISTAKES if rng.random() < 0.3],
            "interrupts": [i for i in ("pause", "menu", "options", "drag") if rng.random() < 0.25],
        }

