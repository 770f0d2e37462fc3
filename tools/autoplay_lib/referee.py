"""The referee: holds every state snapshot of a game against the rules.

The player tells the referee what it did with the stylus on the board
(press a cell, drag over one, lift the stylus, tap the word bar) and how it
expects the game to end when it ends it, and hands it the snapshot taken
after each step. The referee plays the same
inputs on its own model of the game (the selection, the words found in the
level, the points earned, the counters) and compares: the points a word is
worth, the clock's bonus and speed, the selection and what it could still
spell, the board's letters, the end of a level with its skipped levels and
bonus, the end of the game, and that nothing moves while the game is paused.

A break of a rule is recorded, not raised: the referee then takes the game's
values over, so that one fault does not hide the next.
"""

import time

from . import rules
from .level_check import check_generated_level
from .session import FRAME_MS

# The intro runs 26 steps of just over 100 ms; as seen by snapshots taken
# a few frames apart.
INTRO_MS = (26 * 100 - 100, 26 * (100 + 2 * FRAME_MS) + 300)
# The end of a game: its message, the first missed word shown after 3.5 s,
# the next ones 1.5 s apart, and the game-over screen after 3 s.
FIRST_REVEAL_MS = 3500
REVEAL_MS = 1500
LEAVE_MS = 3000
# Longest a due clock unit may wait for its game step: a step runs every
# 100 ms of frames, and a snapshot may come a frame after the step.
STEP_SLACK_MS = 100 + 3 * FRAME_MS
PAUSE_SCREENS = ("paused", "menu", "options")


def recorded(method):
    """Keeps the call in the referee's record (when it keeps one), so that a
    game can be refereed again later, for instance with a snapshot changed."""
    def wrapper(self, *args):
        if self.record is not None:
            self.record.append((method.__name__, args))
        return method(self, *args)
    wrapper.__name__ = method.__name__
    wrapper.__doc__ = method.__doc__
    return wrapper


def replay(record, referee):
    """Referees a recorded game again; the referee's breaks."""
    for name, args in record:
        getattr(referee, name)(*args)
    return referee.breaks


class RuleBreak:
    def __init__(self, rule, message, state):
        self.rule = rule
        self.message = message
        self.level = state.get("level")
        self.now = state.get("now")

    def __str__(self):
        return "[%s] level %s at %s ms: %s" % (self.rule, self.level, self.now, self.message)


def selection_text(state, cells):
    letters = {(c["x"], c["y"]): c["letter"] for c in state["cells"]}
    return "".join(letters[c] for c in cells)


def hidden_slot(words, text):
    """The first hidden-word slot holding text (any state), or -1."""
    for k, w in enumerate(words):
        if text and w["text"] == text:
            return k
    return -1


class Model:
    """What the referee expects of the game in progress."""

    def __init__(self, difficulty):
        self.difficulty = difficulty
        self.total = 0  # score + pendingScore
        self.words_found = 0
        self.extra_words = 0
        self.extra_this_level = 0
        self.found = set()  # the game's found list of this level (texts)
        self.selection = []
        self.clear_clocks = None  # clock values the level may have been cleared with
        self.ending = None  # (message, code) the next end of the game must show
        self.last_tick_free_since = None  # now of the first snapshot of unbroken play
        self.pause_unit_used = None  # ms of the clock unit played before a pause


class Referee:
    def __init__(self, lists, log=None, record=None):
        self.record = record  # a list that receives every call, or None
        self.lists = lists
        self.log = log or (lambda text: None)
        self.breaks = []
        self.model = None
        self.prev = None
        self.inputs = []
        self.levels = []  # per finished level: its number, skips, clock, times, hidden and extra words
        self.level_started_at = None
        self.level_started_wall = None
        self.intro_began = None
        self.drag_added = 0

    # ---- reporting ----

    def fail(self, rule, message, state):
        brk = RuleBreak(rule, message, state)
        self.breaks.append(brk)
        self.log("RULE BREAK " + str(brk))

    def expect_equal(self, rule, what, seen, expected, state):
        if seen != expected:
            self.fail(rule, "%s is %r, expected %r" % (what, seen, expected), state)
            return False
        return True

    # ---- inputs the player reports before the next snapshot ----

    @recorded
    def press(self, cell):
        self.inputs.append(("press", tuple(cell)))

    @recorded
    def drag_over(self, cell):
        self.inputs.append(("drag", tuple(cell)))

    @recorded
    def release(self):
        self.inputs.append(("release", None))

    @recorded
    def word_bar(self):
        self.inputs.append(("bar", None))

    @recorded
    def ending_expected(self, message, code):
        self.model.ending = (message, code)

    # ---- the start of a game ----

    @recorded
    def new_game(self, state, difficulty):
        self.model = Model(difficulty)
        self.prev = None
        self.inputs = []
        expected = {"difficulty": difficulty, "level": rules.start_level(difficulty), "score": 0,
                    "pendingScore": 0, "wordsFound": 0, "extraWords": 0, "levelRunning": 0, "gameOver": 0,
                    "selection": []}
        for field, value in expected.items():
            self.expect_equal("new game", field, state[field], value, state)
        self.level_started_at = None
        self.intro_began = None
        self.drag_added = 0
        self.prev = state

    @recorded
    def continued(self, saved, state, same_process):
        """The first snapshot of a continued game against the last one before
        it was saved (taken on the menu, where nothing moves)."""
        m = self.model
        for field in ("level", "difficulty", "wordsFound", "extraWords", "hiddenRemaining", "hiddenTotal",
                      "levelRunning", "selection", "currentText", "clockStep"):
            self.expect_equal("continue", field, state[field], saved[field], state)
        self.expect_equal("continue", "score", state["score"], m.total, state)
        self.expect_equal("continue", "pendingScore", state["pendingScore"], 0, state)
        if saved["levelRunning"]:
            self.expect_equal("continue", "clock", state["clock"], saved["clock"], state)
        self.compare_continued_words(saved, state)
        if saved["levelRunning"]:
            def lettered(s):
                return [(c["x"], c["y"], c["letter"], c["uses"]) for c in s["cells"] if c["uses"] > 0]
            self.expect_equal("continue", "cells in use (x, y, letter, uses)", lettered(state), lettered(saved), state)
        if not same_process:
            m.found = set()  # the found list lives only in the running program
        if self.level_started_at is not None:
            # The level's virtual time goes on from where it was saved (a
            # restarted program starts its clock again).
            self.level_started_at = state["now"] - (saved["now"] - self.level_started_at)
        # A game saved during an intro plays the whole intro again.
        self.intro_began = None if state["levelRunning"] else state["now"]
        m.last_tick_free_since = state["now"]
        m.pause_unit_used = None  # the continued game starts a fresh clock unit
        self.inputs = []
        self.prev = state

    def compare_continued_words(self, saved, state):
        for k, (before, after) in enumerate(zip(saved["hiddenWords"], state["hiddenWords"])):
            if before["state"] == 0:
                same = (after["text"], after["path"], after["hints"], after["state"])
                self.expect_equal("continue", "hidden word %d" % k, same,
                                  (before["text"], before["path"], before["hints"], 0), state)
            else:
                self.expect_equal("continue", "found word %d (text, state)" % k, (after["text"], after["state"]),
                                  ("", -1), state)

    # ---- every later snapshot ----

    @recorded
    def observe(self, state):
        prev, m = self.prev, self.model
        inputs, self.inputs = self.inputs, []
        if prev is None or m is None:
            self.prev = state
            return
        if state["now"] < prev["now"]:
            self.fail("time", "virtual time went back from %d to %d" % (prev["now"], state["now"]), state)
        self.check_steady_fields(prev, state)
        if prev["gameOver"]:
            self.check_after_end(prev, state)
        elif prev["screen"] in PAUSE_SCREENS and state["screen"] in PAUSE_SCREENS:
            self.check_frozen(prev, state, inputs)
        else:
            self.check_play(prev, state, inputs)
        self.check_points(prev, state)
        if state["screen"] == "play" and not state["gameOver"]:
            self.check_board(state)
        self.prev = state

    def check_steady_fields(self, prev, state):
        m = self.model
        self.expect_equal("game", "difficulty", state["difficulty"], m.difficulty, state)
        if state["score"] < 0 or state["pendingScore"] < 0:
            self.fail("score", "score %d, pending %d" % (state["score"], state["pendingScore"]), state)
        if state["score"] < prev["score"]:
            self.fail("score", "the score went down from %d to %d" % (prev["score"], state["score"]), state)
        if not -1 <= state["clock"] <= rules.MAX_CLOCK:
            self.fail("clock", "clock %d outside -1 to %d" % (state["clock"], rules.MAX_CLOCK), state)

    def check_points(self, prev, state):
        m = self.model
        seen = state["score"] + state["pendingScore"]
        if seen != m.total:
            self.fail("points", "score %d + pending %d = %d, expected %d" % (
                state["score"], state["pendingScore"], seen, m.total), state)
            m.total = seen
        frames = (state["now"] - prev["now"]) // FRAME_MS
        gained = seen - (prev["score"] + prev["pendingScore"])
        if gained == 0 and frames > 0 and state["gameOver"] == prev["gameOver"] and \
                state["screen"] in ("play", "paused", "menu") and prev["screen"] in ("play", "paused", "menu"):
            pending = prev["pendingScore"]
            for _ in range(frames):
                pending -= rules.credit_step(pending)
            self.expect_equal("points", "pending points after %d frames of crediting from %d" % (
                frames, prev["pendingScore"]), state["pendingScore"], pending, state)

    # ---- paused, in the menu or its options ----

    def check_frozen(self, prev, state, inputs):
        m = self.model
        if inputs:
            self.fail("pause", "board input reached the game while paused: %s" % inputs, state)
        for field in ("wordsFound", "extraWords", "selection", "gameOver", "level"):
            self.expect_equal("pause", field, state[field], prev[field], state)
        if prev["levelRunning"]:
            self.expect_equal("pause", "hiddenRemaining", state["hiddenRemaining"], prev["hiddenRemaining"], state)
            self.expect_equal("pause", "clock", state["clock"], prev["clock"], state)
            self.expect_equal("pause", "lastClockTime", state["lastClockTime"], prev["lastClockTime"], state)
        elif state["levelRunning"]:
            # The intro goes on behind the pause box and may start the level;
            # its clock then stands full until the game resumes.
            self.level_generated(state)
            self.expect_equal("pause", "clock of a level started while paused", state["clock"], rules.MAX_CLOCK,
                              state)
        elif state["clock"] < prev["clock"]:
            self.fail("intro", "the clock fell from %d to %d during an intro" % (prev["clock"], state["clock"]), state)
        m.last_tick_free_since = None

    # ---- playing ----

    def check_play(self, prev, state, inputs):
        m = self.model
        events = self.play_inputs(prev, inputs)
        if prev["levelRunning"] and prev["level"] == state["level"] and state["levelRunning"]:
            self.check_level_window(prev, state, events)
        elif prev["levelRunning"]:
            self.check_level_window(prev, state, events, ending=True)
            self.level_finished(prev, state)
        else:
            self.check_intro(prev, state, events)
        if state["gameOver"] and not prev["gameOver"]:
            self.game_ended(prev, state)
        elif state["screen"] == "play" and prev["screen"] == "play":
            if m.last_tick_free_since is None:
                m.last_tick_free_since = state["now"]
        elif state["screen"] != "play":
            self.pause_started(prev)
            m.last_tick_free_since = None
        else:
            m.last_tick_free_since = None
        self.check_selection(state)

    def play_inputs(self, prev, inputs):
        """Runs the reported inputs through the tracing rules on the model;
        the completions they make, as (kind, slot or None, text)."""
        m = self.model
        words = prev["hiddenWords"]
        states = [w["state"] for w in words]
        events = []
        if not prev["levelRunning"] or prev["screen"] != "play":
            return events  # no board to touch: the intro, or a screen over the game
        for kind, arg in inputs:
            if kind == "press":
                self.drag_added = 0
                self.press_cell(prev, arg, states, events)
            elif kind == "drag":
                if arg not in m.selection and len(m.selection) < rules.MAX_SELECTION and self.may_add(arg):
                    m.selection.append(arg)
                    self.drag_added += 1
            elif kind == "release":
                if self.drag_added > 0:
                    self.complete(prev, states, events, reject=False)
                self.drag_added = 0
            elif kind == "bar":
                self.complete(prev, states, events, reject=True)
        return events

    def may_add(self, cell):
        m = self.model
        return not m.selection or rules.adjacent(m.selection[-1], cell)

    def press_cell(self, prev, cell, states, events):
        m = self.model
        if cell in m.selection:
            if cell != m.selection[-1]:
                while m.selection and not (len(m.selection) >= 2 and m.selection[-1] == cell):
                    m.selection.pop()
            elif len(m.selection) == 1:
                m.selection = []
            else:
                self.complete(prev, states, events, reject=False)
        elif len(m.selection) < rules.MAX_SELECTION and self.may_add(cell):
            m.selection.append(cell)

    def complete(self, prev, states, events, reject):
        m = self.model
        text = selection_text(prev, m.selection)
        if not text:
            return
        k = hidden_slot(prev["hiddenWords"], text)
        if k >= 0 and states[k] == 0:
            states[k] = 1
            events.append(("hidden", k, text))
            m.found.add(text)
            m.selection = []
        elif self.lists.is_word(text) and text not in m.found:
            events.append(("extra", None, text))
            m.found.add(text)
            m.selection = []
        elif reject:
            m.selection = []

    def check_level_window(self, prev, state, events, ending=False):
        """A stretch of the running level: the words completed in it, their
        points and time bonus, and the clock's ticks."""
        m = self.model
        found = [e for e in events if e[0] == "hidden"]
        extra = [e for e in events if e[0] == "extra"]
        if not ending:
            left = sorted(k for k, (a, b) in enumerate(zip(prev["hiddenWords"], state["hiddenWords"]))
                          if a["state"] == 0 and b["state"] != 0)
            self.expect_equal("hidden word", "slots that left the list", left, sorted(k for _, k, _ in found), state)
        for _, k, text in found:
            m.total += rules.hidden_word_points(len(text))
            m.words_found += 1
            if not ending and state["hiddenWords"][k]["state"] <= 0:
                self.fail("hidden word", "%r was completed but its slot state is %d"
                          % (text, state["hiddenWords"][k]["state"]), state)
        for _, _, text in extra:
            m.extra_this_level += 1
            m.extra_words += 1
            m.total += rules.extra_word_points(len(text), m.extra_this_level)
        self.expect_equal("words", "wordsFound", state["wordsFound"], m.words_found, state)
        self.expect_equal("words", "extraWords", state["extraWords"], m.extra_words, state)
        m.words_found, m.extra_words = state["wordsFound"], state["extraWords"]
        if ending:
            return
        self.expect_equal("words", "extraWordsThisLevel", state["extraWordsThisLevel"], m.extra_this_level, state)
        self.expect_equal("words", "hiddenRemaining", state["hiddenRemaining"],
                          prev["hiddenRemaining"] - len(found), state)
        m.extra_this_level = state["extraWordsThisLevel"]
        self.check_clock(prev, state, len(found) + len(extra))
        if state["hiddenRemaining"] == 0 and prev["hiddenRemaining"] > 0:
            m.clear_clocks = {state["clock"]}

    def tick_range(self, prev, state):
        """How many clock units can have passed between two snapshots of one
        level. Between two snapshots of play: none when the clock's timer has
        not moved, else at least one, each lasting more than clockStep. Across
        a pause the timer moves on its return, so only the time counts."""
        step = max(1, state["clockStep"])
        if prev["screen"] != "play" or state["screen"] != "play":
            return range(0, (state["now"] - prev["now"]) // step + 2)
        if state["lastClockTime"] == prev["lastClockTime"]:
            return range(0, 1)
        span = (state["lastClockTime"] - prev["lastClockTime"]) & 0xFFFFFFFF
        return range(1, (span - 1) // step + 1)  # empty when a unit ended early

    def check_clock(self, prev, state, completions):
        m = self.model
        ticks = self.tick_range(prev, state)
        c0, c1 = prev["clock"], state["clock"]
        possible = set()
        for k in ticks:
            if completions == 0:
                possible.add(c0 - k)
                continue
            for before in range(k + 1):
                c = c0 - before
                for _ in range(completions):
                    c += rules.time_bonus(c)
                possible.add(c - (k - before))
        if c1 not in possible and not (state["gameOver"] and c1 == -1 and min(possible, default=0) <= -1):
            if not ticks:
                self.fail("clock", "a clock unit ended %d ms after the last, with units of %d ms" % (
                    state["lastClockTime"] - prev["lastClockTime"], state["clockStep"]), state)
            self.fail("clock", "clock went from %d to %d with %d completion(s) and %s tick(s) (expected one of %s)"
                      % (c0, c1, completions, list(ticks), sorted(possible)), state)
        if state["levelRunning"] and state["hiddenRemaining"] > 0 and not state["gameOver"] and \
                m.last_tick_free_since is not None and state["screen"] == "play":
            due = state["clockStep"] + STEP_SLACK_MS
            late = state["now"] - state["lastClockTime"]
            if late > due and state["now"] - m.last_tick_free_since > due:
                self.fail("clock", "the clock has not moved for %d ms with a unit of %d ms"
                          % (late, state["clockStep"]), state)
        self.check_resume(prev, state, completions)

    # ---- pause and resume ----

    def pause_started(self, prev):
        """The last snapshot before a pause: how much of the running clock
        unit had been played (the pause itself starts a frame later)."""
        m = self.model
        if prev["levelRunning"] and prev["screen"] == "play" and m.pause_unit_used is None:
            m.pause_unit_used = prev["now"] + FRAME_MS - prev["lastClockTime"]

    def check_resume(self, prev, state, completions):
        """Time spent paused is no playing time: after a pause, the clock
        unit that was running goes on for what was left of it."""
        m = self.model
        if prev["screen"] == "play" or state["screen"] != "play" or m.pause_unit_used is None:
            return
        used, m.pause_unit_used = m.pause_unit_used, None
        played_since = state["now"] - prev["now"]
        if completions == 0 and state["clock"] < prev["clock"] and \
                used + played_since + STEP_SLACK_MS < state["clockStep"]:
            self.fail("pause", "the clock ticked %d ms after the game resumed, with %d ms of its %d ms unit "
                      "played before the pause" % (played_since, used, state["clockStep"]), state)

    # ---- the end of a level and the intro ----

    def level_finished(self, prev, state):
        m = self.model
        level = prev["level"]
        if prev["hiddenRemaining"] > 0 and m.clear_clocks is None:
            self.fail("level", "level %d ended with %d words hidden" % (level, prev["hiddenRemaining"]), state)
            return
        clocks = m.clear_clocks or {prev["clock"]}
        outcomes = {level + 1 + rules.skipped_levels(c): rules.skipped_levels(c) for c in clocks}
        if state["level"] not in outcomes:
            self.fail("level", "after level %d, cleared with clock %s, the game went to level %d; expected %s"
                      % (level, sorted(clocks), state["level"], sorted(outcomes)), state)
            skipped = rules.skipped_levels(min(clocks))  # the bonus the clock earned
        else:
            skipped = outcomes[state["level"]]
        m.total += rules.skip_bonus(level, skipped)
        started, wall = self.level_started_at, self.level_started_wall
        self.levels.append({"level": level, "skipped": skipped, "clock": min(clocks),
                            "virtualMs": state["now"] - started if started is not None else None,
                            "wallMs": round(1000 * (time.monotonic() - wall)) if wall is not None else None,
                            "hidden": prev["hiddenTotal"], "extra": m.extra_this_level})
        self.log("level %d done: clock %s, %d skipped, bonus %d" % (
            level + 1, sorted(clocks), skipped, rules.skip_bonus(level, skipped)))
        m.clear_clocks = None
        m.extra_this_level = 0
        self.intro_began = state["now"] if not state["levelRunning"] else None
        if state["levelRunning"]:
            self.level_generated(state)

    def check_intro(self, prev, state, events):
        m = self.model
        if events:
            self.fail("intro", "a word was completed during the intro: %s" % events, state)
        self.expect_equal("intro", "level", state["level"], prev["level"], state)
        if not state["levelRunning"]:
            frames = (state["now"] - prev["now"]) // FRAME_MS
            filled = min(rules.MAX_CLOCK, prev["clock"] + rules.INTRO_CLOCK_FILL * frames)
            self.expect_equal("intro", "clock filling up over %d frames from %d" % (frames, prev["clock"]),
                              state["clock"], filled, state)
        if state["levelRunning"]:
            self.level_generated(state)
            ticks_possible = max(0, (state["now"] - prev["now"] - 1) // max(1, state["clockStep"]))
            if not rules.MAX_CLOCK - ticks_possible <= state["clock"] <= rules.MAX_CLOCK:
                self.fail("intro", "a level started with clock %d" % state["clock"], state)
            m.last_tick_free_since = None

    def level_generated(self, state):
        m = self.model
        m.found = set()
        m.extra_this_level = 0
        m.clear_clocks = None
        m.selection = []
        self.level_started_at = state["now"]
        self.level_started_wall = time.monotonic()
        if self.intro_began is not None and self.levels:
            intro = state["now"] - self.intro_began
            self.levels[-1]["introMs"] = intro
            if not INTRO_MS[0] <= intro <= INTRO_MS[1]:
                self.fail("intro", "the intro took %d ms" % intro, state)
        self.intro_began = None
        for problem in check_generated_level(state, state["level"], m.difficulty, self.lists):
            self.fail("level generation", problem, state)

    # ---- the end of the game ----

    def game_ended(self, prev, state):
        m = self.model
        message, code = m.ending or ("Out of Time!", 0)
        m.ending = None
        self.expect_equal("game over", "gameOverMessage", state["gameOverMessage"], message, state)
        self.expect_equal("game over", "gameOverCode", state["gameOverCode"], code, state)
        if message == "Out of Time!":
            self.expect_equal("game over", "clock at the time-out", state["clock"], -1, state)

    def check_after_end(self, prev, state):
        """The end sequence: nothing scores; with the time run out the missed
        words are revealed one at a time, first slot first."""
        for field in ("wordsFound", "extraWords", "level", "gameOverMessage", "gameOverCode"):
            self.expect_equal("game over", field, state[field], prev[field], state)
        self.model.selection = [tuple(c) for c in state["selection"]]
        if state["screen"] != "play":
            self.check_end_left(prev, state)
            return
        revealed = [k for k, (a, b) in enumerate(zip(prev["hiddenWords"], state["hiddenWords"]))
                    if a["state"] == 0 and b["state"] != 0]
        self.check_reveal_times(prev, state, len(revealed))
        if revealed and prev["clock"] >= 1:
            self.fail("game over", "words were revealed although time was left", state)
        waiting = [k for k, w in enumerate(prev["hiddenWords"]) if w["state"] == 0]
        if revealed and revealed != waiting[:len(revealed)]:
            self.fail("game over", "revealed slots %s, expected the first hidden ones %s" % (
                revealed, waiting[:len(revealed)]), state)
        self.expect_equal("game over", "hiddenRemaining", state["hiddenRemaining"],
                          prev["hiddenRemaining"] - len(revealed), state)

    def check_reveal_times(self, prev, state, revealed):
        """A missed word is shown once 3.5 s have passed since the end (or
        since the last one was shown, less 2 s), and no later than a frame
        after that."""
        expected_time = prev["gameOverTime"] + REVEAL_MS * revealed
        self.expect_equal("game over", "gameOverTime after %d word(s) shown" % revealed, state["gameOverTime"],
                          expected_time, state)
        if revealed and state["now"] - prev["gameOverTime"] <= FIRST_REVEAL_MS:
            self.fail("game over", "a missed word was shown %d ms after the end or the last one" % (
                state["now"] - prev["gameOverTime"]), state)
        overdue = state["now"] - state["gameOverTime"] > FIRST_REVEAL_MS + 2 * FRAME_MS
        if overdue and state["hiddenRemaining"] > 0 and state["clock"] < 1:
            self.fail("game over", "no missed word shown %d ms after the end or the last one" % (
                state["now"] - state["gameOverTime"]), state)

    def check_end_left(self, prev, state):
        """The play screen gives way to the game-over screen only once every
        missed word is shown and 3 s have passed."""
        if prev["screen"] != "play":
            return
        if state["now"] - prev["gameOverTime"] <= LEAVE_MS:
            self.fail("game over", "the game-over screen came %d ms after the end" % (
                state["now"] - prev["gameOverTime"]), state)
        if prev["hiddenRemaining"] > 1 and prev["clock"] < 1:
            self.fail("game over", "the game-over screen came with %d missed words not shown" % (
                prev["hiddenRemaining"]), state)

    # ---- the selection and the board ----

    def check_selection(self, state):
        m = self.model
        seen = [tuple(c) for c in state["selection"]]
        if seen != m.selection:
            self.fail("selection", "selection %s, expected %s" % (seen, m.selection), state)
            m.selection = seen
        text = selection_text(state, m.selection)
        expected_text = text[:1].upper() + text[1:]
        self.expect_equal("selection", "currentText", state["currentText"], expected_text, state)
        if text and state["levelRunning"] and not state["gameOver"]:
            for k, w in enumerate(state["hiddenWords"]):
                if w["state"] != 0:
                    continue
                expected = 1 if rules.is_candidate(w["text"], w["hints"], text) else 0
                self.expect_equal("candidates", "candidate flag of %r under %r" % (w["text"], text),
                                  w["candidate"], expected, state)
        match = 0 if not text or not self.lists.is_word(text) else (3 if text in m.found else 2)
        self.expect_equal("selection", "dictionaryMatch of %r" % text, state["dictionaryMatch"], match, state)

    def check_board(self, state):
        """While a level runs, the board shows exactly the letters of the
        words still hidden: each cell's use count is the number of those
        words whose path crosses it."""
        if not state["levelRunning"]:
            return
        uses = {}
        letters = {}
        for w in state["hiddenWords"]:
            if w["state"] != 0:
                continue
            for i, (x, y) in enumerate(w["path"]):
                uses[(x, y)] = uses.get((x, y), 0) + 1
                letters.setdefault((x, y), set()).add(w["text"][i])
        count = sum(1 for w in state["hiddenWords"] if w["state"] == 0)
        self.expect_equal("board", "hiddenRemaining against the words still hidden", state["hiddenRemaining"],
                          count, state)
        for c in state["cells"]:
            cell = (c["x"], c["y"])
            if c["uses"] != uses.get(cell, 0):
                self.fail("board", "cell %s counts %d uses, %d hidden words cross it" % (
                    cell, c["uses"], uses.get(cell, 0)), state)
            if cell in letters and letters[cell] != {c["letter"]}:
                self.fail("board", "cell %s shows %r, the hidden words need %s" % (
                    cell, c["letter"], sorted(letters[cell])), state)

