"""End-to-end runs of the built game, headless, through its real input path.

Each case starts the game in a program folder of its own, plays it with
taps, drags, keys and waits, and judges it only by what the `state` command
reports and by the files the game writes (checked with meadowlex-tool).

    play_through_test.py GAME TOOL DATA_DIR [unittest options]
"""

import json
import os
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from meadowlex_driver import Game, GameError, make_root, remove_root  # noqa: E402

GAME = TOOL = DATA = None
BOARD = 5
TITLE_MENU = ["Play Game", "High Scores", "Options", "Instructions", "Exit"]
MENU = ["Continue", "Save", "Options", "Quit"]
NO_VALUE = 2147483647


# ---- files, through the format tool ----

def tool_json(command, path, game=None):
    """The tool's JSON view of a file the game wrote (after game, when given,
    has run every command sent to it)."""
    if game is not None and game.process.poll() is None:
        game.sync()
    out = subprocess.run([TOOL, command, path], capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise AssertionError("meadowlex-tool %s %s failed: %s" % (command, path, out.stderr))
    return json.loads(out.stdout)


def full_word_list():
    out = subprocess.run([TOOL, "dic2txt", os.path.join(DATA, "english-full.dic"), "-"], capture_output=True,
                         text=True, timeout=60, check=True)
    return set(out.stdout.split())


def encode_text(text):
    """Offset-coded text: byte i holds (character i + 181 + i) mod 256, the terminator included."""
    codes = [ord(c) for c in text] + [0]
    return bytes((c + 181 + i) % 256 for i, c in enumerate(codes))


def write_scores_file(path, entries):
    """A signed "scores.ths" holding entries (name, score), built byte by
    byte from the file layout and signed by the format tool."""
    out = bytearray(b"TGLS" + struct.pack("<I", 1234) + bytes([1]) + encode_text("MEADOWLEX1") + bytes([1]))
    out += b"THSB" + bytes([0]) + struct.pack("<II", len(entries), 0)
    for number, (name, score) in enumerate(entries):
        out += struct.pack("<ii", 100 + number, 0) + encode_text("") + bytes([5])
        for text in (name, "", "", "", ""):
            out += encode_text(text)
        out += bytes([5]) + struct.pack("<5i", score, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE)
        out += bytes([1]) + struct.pack("<ii", 0, 0)
    out += b"BING" + b"0" * 16 + b"BONG"
    with open(path, "wb") as f:
        f.write(out)
    subprocess.run([TOOL, "sign", path], check=True, capture_output=True, timeout=60)


def config_values(root, game=None):
    return tool_json("dump-config", os.path.join(root, "data", "config.xml"), game)


# ---- the board ----

def neighbours(x, y):
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            if (dx or dy) and 0 <= x + dx < BOARD and 0 <= y + dy < BOARD:
                yield x + dx, y + dy


def traceable_extra_word(state, words):
    """The shortest word of the full list (not a hidden word) that can be
    traced over lettered flowers now: (text, path), or None."""
    letters = {(c["x"], c["y"]): c["letter"] for c in state["cells"] if c["letter"] and c["tap"]}
    hidden = {w["text"] for w in state["hiddenWords"]}
    prefixes = {w[:i] for w in words for i in range(1, len(w) + 1)}
    found = []

    def walk(path, text):
        if len(text) >= 3 and text in words and text not in hidden:
            found.append((text, list(path)))
        if len(text) >= 5:
            return
        for cell in neighbours(*path[-1]):
            if cell in letters and cell not in path and text + letters[cell] in prefixes:
                walk(path + [cell], text + letters[cell])

    for cell, letter in letters.items():
        if letter in prefixes:
            walk([cell], letter)
    found.sort(key=lambda f: (len(f[0]), f[0]))
    return found[0] if found else None


def all_flowers_in_bloom(state):
    """Every lettered flower has risen far enough to take taps."""
    return all(c["tap"] is not None for c in state["cells"] if c["letter"])


class GameCase(unittest.TestCase):
    def setUp(self):
        self.root = make_root(DATA)
        self.game = None

    def tearDown(self):
        if self.game is not None:
            if self._outcome_failed():
                print("--- script so far:\n" + self.game.recent_lines(40))
                print("--- game stderr:\n" + self.game.errors())
            self.game.close()
        remove_root(self.root)

    def _outcome_failed(self):
        outcome = getattr(self, "_outcome", None)
        errors = getattr(outcome, "errors", None) or getattr(getattr(outcome, "result", None), "failures", [])
        return bool(errors)

    def data_file(self, name):
        return os.path.join(self.root, "data", name)

    def start(self, file_size_limit=None):
        self.game = Game(GAME, self.root, file_size_limit)
        return self.game.wait_for_screen("title")

    def button_texts(self, state):
        return [b["text"] for b in state["buttons"] if not b["hidden"]]

    def new_easy_game(self):
        """From the title to a running level 1 of a new Easy game."""
        g = self.game
        g.press_button("Play Game")
        g.wait_for_screen("chooseLevel")
        g.press_button("New Easy Game")
        state = g.wait_for_screen("play")
        self.assertEqual(state["difficulty"], 1)
        self.assertEqual(state["level"], 0)
        self.assertEqual(state["levelRunning"], 0)
        self.assertGreater(state["introLeftMs"], 0)
        g.wait(state["introLeftMs"] + 100)
        state = g.wait_for(lambda s: s["levelRunning"] == 1, 1000)
        self.assertGreaterEqual(state["clock"], state["clockMax"] - 1)
        return g.wait_for(all_flowers_in_bloom, 5000)

    def type_on_keyboard(self, text):
        """Taps the on-screen keyboard's keys for text ("\\r" is OK)."""
        g = self.game
        for ch in text:
            entry = g.state()["nameEntry"]
            self.assertIsNotNone(entry)
            keys = {k["label"].lower(): k for k in entry["keys"]}
            label = {"\r": "ok", "\b": "<<"}.get(ch, ch)
            self.assertIn(label, keys, "no key for %r (shift shows %s)" % (ch, sorted(keys)))
            g.tap(*keys[label]["tap"])

    def find_hidden_word(self, index, by_drag):
        g = self.game
        before = g.state()
        word = before["hiddenWords"][index]
        self.assertEqual(word["state"], 0, word)
        path = [tuple(p) for p in word["path"]]
        (g.drag_cells if by_drag else g.tap_cells)(path)
        after = g.state()
        self.assertGreater(after["hiddenWords"][index]["state"], 0, "%s was not found" % word["text"])
        self.assertEqual(after["hiddenRemaining"], before["hiddenRemaining"] - 1)
        self.assertEqual(after["wordsFound"], before["wordsFound"] + 1)
        self.assertEqual(after["selection"], [])
        return after


class FrontEndTest(GameCase):
    def test_title_instructions_options_and_exit(self):
        state = self.start()
        g = self.game
        self.assertEqual(self.button_texts(state), TITLE_MENU)
        self.assertEqual([b["y"] for b in state["buttons"]], [126, 158, 190, 222, 254])  # 32 apart from 114

        g.press_button("Instructions")
        state = g.wait_for_screen("instructions")
        pages = []
        for _ in range(5):  # one press more than there are pages: ">" is disabled on the last
            state = g.state()
            pages.append((g.button("<", state)["disabled"], g.button(">", state)["disabled"]))
            g.press_button(">")
        self.assertEqual(pages, [(True, False), (False, False), (False, False), (False, True), (False, True)])
        g.press_button("Back")
        g.wait_for_screen("title")

        g.press_button("Options")
        state = g.wait_for_screen("options")
        self.assertEqual(self.button_texts(state), ["Back", "Sound: Normal", "Effects: Full"])
        g.press_button("Sound: Normal")
        g.press_button("Effects: Full")
        self.assertEqual(self.button_texts(g.state()), ["Back", "Sound: Off", "Effects: Reduced"])
        g.press_button("Sound: Off")
        self.assertEqual(self.button_texts(g.state())[1], "Sound: Normal")
        g.press_button("Sound: Normal")
        g.tap(5, 160)  # a release outside every button does nothing
        self.assertEqual(g.state()["screen"], "options")
        g.press_button("Back")  # back to the title, which opened the options
        g.wait_for_screen("title")
        config = config_values(self.root, g)
        self.assertEqual((config["SoundVolume"], config["EffectsLevel"]), ("Off", "Reduced"))

        g.press_button("Exit")
        self.assertEqual(g.process.wait(30), 0)
        config = config_values(self.root)
        self.assertEqual(config, {"ScreenMode": "Window Mode", "SoundVolume": "Off", "EffectsLevel": "Reduced"})
        self.assertEqual(g.errors(), "")


class StoredSettingsTest(GameCase):
    def test_settings_are_read_and_written_back(self):
        long_name = "Bartholomew Fitzwilliam-Featherstonehaugh"  # 41 characters
        with open(self.data_file("config.xml"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8" ?>\n<TarselXML>\n'
                    "\t<ScreenMode>Fullscreen</ScreenMode>\n\t<SoundVolume>quiet</SoundVolume>\n"
                    "\t<EffectsLevel>Reduced</EffectsLevel>\n\t<LastNameEntry>%s</LastNameEntry>\n"
                    "</TarselXML>\n" % long_name)
        self.start()
        g = self.game
        g.press_button("Options")
        state = g.wait_for_screen("options")
        self.assertEqual(self.button_texts(state), ["Back", "Sound: Quiet", "Effects: Reduced"])
        g.press_button("Sound: Quiet")  # a level only the file can hold goes to "Normal" first
        g.press_button("Sound: Normal")
        self.assertEqual(self.button_texts(g.state())[1], "Sound: Off")
        g.press_button("Back")
        g.wait_for_screen("title")
        self.assertEqual(g.quit(), 0)
        self.assertEqual(config_values(self.root), {"ScreenMode": "Fullscreen", "SoundVolume": "Off",
                                                    "EffectsLevel": "Reduced", "LastNameEntry": long_name[:31]})


class ExitDuringAGameTest(GameCase):
    def test_closing_while_paused_keeps_the_game(self):
        self.start()
        g = self.game
        state = self.new_easy_game()
        g.key("P")
        self.assertEqual(g.state()["screen"], "paused")
        self.assertEqual(g.quit(), 0)
        saved = tool_json("dump-save", self.data_file("meadowback.dat"))
        self.assertEqual((saved["signature"], saved["valid"], saved["level"]), ("ok", 1, state["level"]))

        self.game.close()
        self.start()
        g = self.game
        g.press_button("Play Game")
        g.wait_for_screen("chooseLevel")
        g.press_button("Continue Last Game")
        resumed = g.wait_for_screen("play")
        self.assertEqual((resumed["board"], resumed["levelRunning"]), (state["board"], 1))
        self.assertEqual([w["text"] for w in resumed["hiddenWords"]], [w["text"] for w in state["hiddenWords"]])
        self.assertEqual(g.quit(), 0)

    def test_closing_on_the_title_after_a_game_saves_none(self):
        self.start()
        g = self.game
        self.new_easy_game()
        g.tap(120, 10)
        g.press_button("Quit")
        g.wait_for_screen("gameOver", 8000)
        g.wait(100)
        g.press_button("End")
        g.wait_for_screen("title")
        self.assertEqual(g.quit(), 0)
        self.assertEqual(tool_json("dump-save", self.data_file("meadowback.dat"))["valid"], 0)


class PlayTest(GameCase):
    def test_a_level_played_to_its_end_with_pause_and_menu(self):
        self.start()
        g = self.game
        state = self.new_easy_game()
        self.assertGreaterEqual(len(state["hiddenWords"]), 3)

        # A rejected word: two letters, then the word bar.
        path = state["hiddenWords"][0]["path"][:2]
        for x, y in path:
            g.tap(*g.tap_point(g.state(), x, y))
        self.assertEqual(len(g.state()["selection"]), 2)
        g.tap(120, 256)
        after = g.state()
        self.assertEqual(after["selection"], [])
        self.assertEqual(after["hiddenRemaining"], state["hiddenRemaining"])
        self.assertEqual(after["score"] + after["pendingScore"], 0)

        # An extra word: any other word of the full list, traced by taps.
        extra = traceable_extra_word(after, full_word_list())
        self.assertIsNotNone(extra, "no extra word on this board")
        text, extra_path = extra
        g.tap_cells(extra_path)
        after = g.state()
        self.assertEqual(after["extraWords"], 1, text)
        self.assertEqual(after["score"] + after["pendingScore"], 10 * len(text) + 20)
        self.assertEqual(after["hiddenRemaining"], state["hiddenRemaining"])

        # Pause by key, resume by key; pause again, resume by a tap. The
        # clock stands still while paused.
        g.key("P")
        paused = g.state()
        self.assertEqual(paused["screen"], "paused")
        g.wait(3000)
        self.assertEqual(g.state()["clock"], paused["clock"])
        g.key("P")
        self.assertEqual(g.state()["screen"], "play")
        g.key("P")
        self.assertEqual(g.state()["screen"], "paused")
        g.tap(120, 160)
        self.assertEqual(g.state()["screen"], "play")

        # The menu by key and by the score bar; its options return to it.
        g.key("ESCAPE")
        menu = g.state()
        self.assertEqual(menu["screen"], "menu")
        self.assertEqual(sorted(self.button_texts(menu)), sorted(MENU))
        g.press_button("Continue")
        self.assertEqual(g.state()["screen"], "play")
        g.tap(120, 10)
        self.assertEqual(g.state()["screen"], "menu")
        g.press_button("Options")
        g.wait_for_screen("options")
        g.press_button("Sound: Normal")
        g.press_button("Effects: Full")
        g.press_button("Back")
        menu = g.wait_for_screen("menu")
        self.assertEqual(sorted(self.button_texts(menu)), sorted(MENU))
        g.key("F1")  # the menu key over the menu goes back to the game
        self.assertEqual(g.state()["screen"], "play")

        # Every hidden word: the first by taps, the others by drags.
        count = len(state["hiddenWords"])
        level = state["level"]
        for index in range(count):
            self.find_hidden_word(index, by_drag=index > 0)
        g.wait_for(lambda s: s["level"] > level and s["levelRunning"] == 0, 10000)
        next_level = g.wait_for(lambda s: s["levelRunning"] == 1, 5000)
        self.assertEqual(next_level["hiddenRemaining"], len(next_level["hiddenWords"]))
        self.assertGreater(next_level["score"] + next_level["pendingScore"], after["score"] + after["pendingScore"])

        # Closing the window during play keeps the game for "Continue Last Game".
        self.assertEqual(g.quit(), 0)
        saved = tool_json("dump-save", self.data_file("meadowback.dat"), self.game)
        self.assertEqual((saved["signature"], saved["valid"]), ("ok", 1))
        config = config_values(self.root)
        self.assertEqual((config["SoundVolume"], config["EffectsLevel"]), ("Off", "Reduced"))


class SaveAndContinueTest(GameCase):
    def test_saved_game_continues_once_where_it_was(self):
        self.start()
        g = self.game
        state = self.new_easy_game()
        first = state["hiddenWords"][0]["path"][0]
        g.tap(*g.tap_point(state, *first))  # one letter selected
        g.key("ESCAPE")
        g.press_button("Save")
        before = g.state()
        self.assertEqual((before["gameOver"], before["gameOverCode"]), (1, 1))
        saved = tool_json("dump-save", self.data_file("meadowback.dat"), self.game)
        self.assertEqual((saved["signature"], saved["valid"]), ("ok", 1))
        g.wait_for_screen("title", 6000)  # after the "Game Saved" message

        g.press_button("Play Game")
        choice = g.wait_for_screen("chooseLevel")
        self.assertEqual([(b["text"], b["y"]) for b in choice["buttons"]],
                         [("New Easy Game", 115), ("New Medium Game", 145), ("New Hard Game", 175),
                          ("Back", 292), ("Continue Last Game", 67)])
        g.press_button("Continue Last Game")
        resumed = g.wait_for_screen("play")
        for field in ("level", "difficulty", "score", "levelRunning", "hiddenRemaining", "board", "selection",
                      "currentText"):
            self.assertEqual(resumed[field], before[field], field)
        self.assertEqual(resumed["clock"], saved["clock"])
        self.assertEqual(resumed["gameOver"], 0)
        self.assertEqual([w["text"] for w in resumed["hiddenWords"]], [w["text"] for w in before["hiddenWords"]])
        self.assertEqual(resumed["selection"], [first])
        # The save is used up at once.
        self.assertEqual(tool_json("dump-save", self.data_file("meadowback.dat"), self.game)["valid"], 0)

        g.tap(120, 10)
        g.press_button("Quit")
        over = g.wait_for_screen("gameOver", 8000)
        self.assertIsNone(over["nameEntry"])  # far below the default scores
        g.wait(100)
        g.press_button("End")
        g.wait_for_screen("title")
        g.press_button("Play Game")
        choice = g.wait_for_screen("chooseLevel")
        self.assertIsNone(g.button("Continue Last Game", choice))
        self.assertEqual(g.button("New Easy Game", choice)["y"], 82)  # the first difficulty at y = 70
        g.press_button("Back")
        g.wait_for_screen("title")
        self.assertEqual(g.quit(), 0)


class SaveFailsTest(GameCase):
    def test_a_failed_save_keeps_the_game_running(self):
        # The saved game's name is taken by a folder that cannot be replaced
        # or removed, so every save of the game fails.
        blocked = self.data_file("meadowback.dat")
        os.mkdir(blocked)
        open(os.path.join(blocked, "keep"), "w").close()
        self.start()
        g = self.game
        state = self.new_easy_game()
        g.key("ESCAPE")
        g.press_button("Save")
        after = g.state()
        self.assertEqual((after["screen"], after["gameOver"]), ("play", 0))
        g.wait(3000)
        later = g.state()
        self.assertEqual((later["screen"], later["gameOver"], later["levelRunning"]), ("play", 0, 1))
        self.assertLess(later["clock"], state["clock"])  # the game goes on
        self.assertIn("meadowback.dat", g.errors())
        self.assertTrue(os.path.isdir(blocked))
        g.key("P")
        self.assertEqual(g.state()["screen"], "paused")


class FullDiskTest(GameCase):
    def test_scores_that_cannot_be_saved_keep_the_old_file(self):
        # Only small files fit: the settings do, the score table does not.
        path = self.data_file("scores.ths")
        write_scores_file(path, [("Ada", 200000), ("Bo", 150000), ("Cy", 30)])
        with open(path, "rb") as f:
            before = f.read()
        self.start(file_size_limit=600)
        g = self.game
        self.new_easy_game()
        self.find_hidden_word(0, by_drag=False)
        g.key("ESCAPE")
        g.press_button("Quit")
        g.wait_for_screen("gameOver", 8000)
        self.type_on_keyboard("x\r")
        g.wait(100)
        self.assertEqual(sorted(self.button_texts(g.state())), ["End", "Restart"])  # the game says nothing
        g.press_button("End")
        g.wait_for_screen("title")
        self.assertEqual(g.quit(), 0)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertIn("scores.ths", g.errors())
        self.assertEqual([n for n in os.listdir(os.path.join(self.root, "data")) if n.endswith(".tmp")], [])
        self.assertEqual(config_values(self.root)["LastNameEntry"], "X")


class TimeOutAndHighScoreTest(GameCase):

    def test_time_runs_out_then_name_entry_and_high_scores(self):
        write_scores_file(self.data_file("scores.ths"),
                          [("Ada", 200000), ("Bo", 150000), ("Cy", 30), ("Di", 20), ("Ed", 10)])
        self.start()
        g = self.game
        state = self.new_easy_game()
        self.find_hidden_word(0, by_drag=False)

        g.wait_for(lambda s: s["clock"] < 3, 200000, step_ms=2000)
        over = g.wait_for(lambda s: s["gameOver"] == 1, 5000, step_ms=50)
        self.assertEqual(over["gameOverCode"], 0)
        self.assertLess(over["clock"], 1)
        missed = over["hiddenRemaining"]
        self.assertGreater(missed, 0)
        # The missed words are shown one at a time, 3.5 s after the end and
        # then every 1.5 s; each shown word has left the hidden list.
        remaining = [missed]
        while remaining[-1] > 0 and len(remaining) < 100:
            g.wait(500)
            remaining.append(g.state()["hiddenRemaining"])
        steps = [a - b for a, b in zip(remaining, remaining[1:])]
        self.assertEqual(remaining[-1], 0, remaining)
        self.assertTrue(set(steps) <= {0, 1}, remaining)
        self.assertEqual(steps.index(1), 6, remaining)  # the first after 3.5 s
        self.assertEqual(steps[7:10], [0, 0, 1], remaining)  # the next 1.5 s later
        self.assertTrue(all(w["state"] != 0 for w in g.state()["hiddenWords"]))

        over = g.wait_for_screen("gameOver", 8000)
        final = over["score"]
        self.assertGreater(final, 0)
        self.assertIsNotNone(over["nameEntry"])
        self.assertEqual(over["nameEntry"]["name"], "")
        self.type_on_keyboard("zoe")  # shift is on for the first letter only
        self.assertEqual(g.state()["nameEntry"]["name"], "Zoe")
        field = [b["text"] for b in g.state()["buttons"] if b["slot"] == 1]
        self.assertIn(field, (["{Zoe_}"], ["{Zoe }"]))
        self.type_on_keyboard("\r")
        state = g.state()
        self.assertIsNone(state["nameEntry"])
        g.wait(100)
        self.assertEqual(sorted(self.button_texts(g.state())), ["End", "Restart"])

        scores = tool_json("dump-scores", self.data_file("scores.ths"), self.game)
        self.assertEqual(scores["signature"], "ok")
        names = [e["texts"][0] for e in scores["entries"] if e["id"] is not None]
        self.assertEqual(names[:3], ["Ada", "Bo", "Zoe"])
        entry = next(e for e in scores["entries"] if e["texts"][0] == "Zoe")
        self.assertEqual(entry["values"][:4], [final, over["level"], over["wordsFound"], over["extraWords"]])

        g.press_button("End")
        g.wait_for_screen("title")
        g.press_button("High Scores")
        listed = g.wait_for_screen("hiScores")
        self.assertEqual(sorted(self.button_texts(listed)), ["Back", "Reset Scores"])
        g.press_button("Reset Scores")
        confirm = g.state()
        self.assertEqual(sorted(self.button_texts(confirm)), ["Back", "No!", "Reset Scores", "Yes"])
        self.assertTrue(g.button("Back", confirm)["disabled"])
        g.press_button("No!")
        self.assertEqual(sorted(self.button_texts(g.state())), ["Back", "Reset Scores"])
        kept = tool_json("dump-scores", self.data_file("scores.ths"), g)
        self.assertIn("Zoe", [e["texts"][0] for e in kept["entries"]])
        g.press_button("Reset Scores")
        g.press_button("Yes")
        reset = tool_json("dump-scores", self.data_file("scores.ths"), self.game)
        self.assertEqual(reset["signature"], "ok")
        values = [e["values"][0] for e in reset["entries"]]
        self.assertEqual(len(values), 30, reset["entries"])
        self.assertTrue(all(v is not None for v in values), [e["texts"][0] for e in reset["entries"]])
        self.assertEqual(values, sorted(values, reverse=True))
        self.assertTrue(all(2000 <= v <= 5000 and v % 10 == 0 for v in values), values)
        self.assertNotIn("Zoe", [e["texts"][0] for e in reset["entries"]])
        g.press_button("Back")
        g.wait_for_screen("title")
        self.assertEqual(g.quit(), 0)
        self.assertEqual(config_values(self.root)["LastNameEntry"], "Zoe")


def main():
    global GAME, TOOL, DATA
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    GAME, TOOL, DATA = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)


if __name__ == "__main__":
    main()
