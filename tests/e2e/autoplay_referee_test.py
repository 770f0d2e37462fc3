"""The automatic player's referee catches what it is there to catch.

One real game is played headless with the automatic player (extra words, a
cut-back selection, a pause, the menu, a game saved and continued after a
restart of the program, a level finished and the next one generated, the
program closed over the game and the game continued, the time run out, a
name entered), and the referee's record of it is kept. The
real game keeps every rule. Then the record is refereed again with one
snapshot changed the way a faulty game would show it (a word worth 10
points too much, a clock that did not tick, a level too far, the clock
moving during the pause, ...): each change must be reported as a break of
the rule it breaks, at the snapshot that was changed.

    autoplay_referee_test.py GAME TOOL DATA_DIR [unittest options]
"""

import copy
import os
import random
import shutil
import sys
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))
from autoplay_lib.games import GameRunner  # noqa: E402
from autoplay_lib.referee import Referee, replay  # noqa: E402
from autoplay_lib.session import make_program_folder  # noqa: E402
from autoplay_lib.words import WordLists  # noqa: E402

GAME = TOOL = DATA = None
SEED = 5


def play_recorded_game():
    """Plays the scripted game; (record, breaks found while playing, lists)."""
    lists = WordLists(DATA)
    record = []
    referee = Referee(lists, record=record)
    root = make_program_folder(DATA)
    options = types.SimpleNamespace(game=GAME, tool=TOOL, root=root, transcript=None, calm=False, end="timeout")
    runner = GameRunner(options, lists, referee, random.Random(SEED), lambda text: None)
    try:
        runner.start_program()
        runner.new_game(1)
        lp = runner.level_player
        lp.wait_until(lambda s: s["levelRunning"], 8000)
        lp.wait_for_bloom()
        extras = sum(1 for _ in range(2) if lp.find_extra())
        lp.mistake("cutback")
        lp.mistake("reject")
        runner.pause()
        runner.visit_menu()
        hidden = [k for k, _ in lp.hidden_left()]
        for k in hidden[:-1]:
            lp.find_hidden(k)
        runner.save_and_continue(restart=True, close=False)
        lp.find_hidden(hidden[-1])
        lp.wait_until(lambda s: s["levelRunning"] and s["level"] > 0, 20000)
        lp.wait_for_bloom()
        lp.find_hidden(lp.hidden_left()[0][0])
        runner.save_and_continue(close=True)  # closing the program while paused or in the menu keeps the game
        runner.end_game()
        runner.game_over()
        runner.stop_program()
    finally:
        runner.session.close()
        shutil.rmtree(root, ignore_errors=True)
    return record, list(referee.breaks), lists, extras


# ---- finding the snapshot to change ----

def observed(record):
    """(index in the record, previous snapshot, snapshot) of every observe call."""
    prev = None
    for i, (name, args) in enumerate(record):
        if name in ("new_game", "continued"):
            prev = args[-2] if name == "continued" else args[0]
        if name == "observe":
            yield i, prev, args[0]
            prev = args[0]


def found_count(state):
    return sum(1 for w in state["hiddenWords"] if w["state"] > 0)


def same_level_in_play(prev, s):
    return prev is not None and prev["screen"] == s["screen"] == "play" and prev["levelRunning"] and \
        s["levelRunning"] and prev["level"] == s["level"] and not s["gameOver"]


def after_hidden_word(prev, s):
    return same_level_in_play(prev, s) and found_count(s) > found_count(prev)


def after_extra_word(prev, s):
    return same_level_in_play(prev, s) and s["extraWords"] > prev["extraWords"]


def after_tick(prev, s):
    return same_level_in_play(prev, s) and s["clock"] == prev["clock"] - 1 and found_count(s) == found_count(prev) \
        and s["extraWords"] == prev["extraWords"]


def next_level(prev, s):
    return prev is not None and s["level"] > prev["level"] and not s["levelRunning"]


def level_start(prev, s):
    return prev is not None and not prev["levelRunning"] and s["levelRunning"] and s["screen"] == "play"


def paused(prev, s):
    return prev is not None and prev["screen"] == s["screen"] == "paused" and s["levelRunning"]


def with_selection(prev, s):
    return same_level_in_play(prev, s) and len(s["selection"]) >= 2


def in_play(prev, s):
    return same_level_in_play(prev, s)


def timed_out(prev, s):
    return prev is not None and s["gameOver"] and not prev["gameOver"]


# ---- the changes ----

def add_points(points):
    def change(s, prev):
        s["pendingScore"] += points
    return change


def shift_clock(units):
    def change(s, prev):
        s["clock"] += units
    return change


def set_field(field, value):
    """value(s) or value(s, prev): the field's wrong value."""
    def change(s, prev):
        s[field] = value(s, prev) if value.__code__.co_argcount == 2 else value(s)
    return change


def flip_first_candidate(s, prev):
    word = next(w for w in s["hiddenWords"] if w["state"] == 0)
    word["candidate"] = 1 - word["candidate"]


def more_uses(s, prev):
    cell = next(c for c in s["cells"] if c["uses"] > 0)
    cell["uses"] += 1


def muddle_first_word(s, prev):
    word = s["hiddenWords"][0]
    word["text"] = word["text"][1] + word["text"][0] + word["text"][2:]


CHANGES = [
    # (what the game did wrong, which snapshot, the change, the rule broken)
    ("a hidden word worth 10 more", after_hidden_word, add_points(10), "points"),
    ("an extra word worth 20 more", after_extra_word, add_points(20), "points"),
    ("an extra word counted twice in the level", after_extra_word,
     set_field("extraWordsThisLevel", lambda s: s["extraWordsThisLevel"] + 1), "words"),
    ("no time bonus for a word", after_hidden_word, shift_clock(-1), "clock"),
    ("a clock unit that did not pass", after_tick, shift_clock(1), "clock"),
    ("a clock unit that passed early", after_tick,
     set_field("lastClockTime", lambda s, prev: prev["lastClockTime"] + s["clockStep"] // 2), "clock"),
    ("a level too far after the skip", next_level, set_field("level", lambda s: s["level"] + 1), "level"),
    ("a skip bonus 50 too big", next_level, add_points(50), "points"),
    ("the clock running while paused", paused, shift_clock(-1), "pause"),
    ("a hidden word left a candidate wrongly", with_selection, flip_first_candidate, "candidates"),
    ("a dictionary match shown wrongly", with_selection,
     set_field("dictionaryMatch", lambda s: 3 if s["dictionaryMatch"] != 3 else 0), "selection"),
    ("a cell counting one use too many", in_play, more_uses, "board"),
    ("a level with the wrong clock speed", level_start, set_field("clockStep", lambda s: s["clockStep"] + 1),
     "level generation"),
    ("a hidden word whose letters are not on its path", level_start, muddle_first_word, "level generation"),
    ("a time-out with the wrong message", timed_out, set_field("gameOverMessage", lambda s: "Quit Game"),
     "game over"),
]


class RefereeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.record, cls.live_breaks, cls.lists, cls.extras = play_recorded_game()

    def referee_again(self, record):
        return replay(record, Referee(self.lists))

    def test_the_game_keeps_every_rule(self):
        self.assertEqual([str(b) for b in self.live_breaks], [])
        self.assertGreater(self.extras, 0, "the first board should offer an extra word")
        names = [name for name, _ in self.record]
        self.assertIn("continued", names)
        self.assertEqual(self.referee_again(self.record), [], "refereeing the record again finds nothing")

    def test_each_fault_is_caught_at_its_snapshot(self):
        for what, chooses, change, rule in CHANGES:
            with self.subTest(what):
                chosen = next(((i, prev, s) for i, prev, s in observed(self.record) if chooses(prev, s)), None)
                self.assertIsNotNone(chosen, "the game never showed the snapshot to change")
                index, prev, state = chosen
                changed = copy.deepcopy(state)
                change(changed, prev)
                record = list(self.record)
                record[index] = ("observe", (changed,))
                breaks = self.referee_again(record)
                at_change = [b.rule for b in breaks if b.now == changed["now"]]
                self.assertIn(rule, at_change, [str(b) for b in breaks])

    def test_a_continued_game_must_equal_the_saved_one(self):
        index = next(i for i, (name, _) in enumerate(self.record) if name == "continued")
        saved, state, same = self.record[index][1]
        for field, value in (("score", state["score"] + 10), ("clock", state["clock"] - 1),
                             ("wordsFound", state["wordsFound"] + 1)):
            with self.subTest(field):
                changed = copy.deepcopy(state)
                changed[field] = value
                record = list(self.record)
                record[index] = ("continued", (saved, changed, same))
                breaks = self.referee_again(record)
                self.assertIn("continue", [b.rule for b in breaks if b.now == state["now"]],
                              [str(b) for b in breaks])


def main():
    global GAME, TOOL, DATA
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    GAME, TOOL, DATA = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)


if __name__ == "__main__":
    main()
