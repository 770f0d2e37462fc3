"""Whole games: from the title through the level choice and every level to
the game-over screen, the name entry and back to the title; with pauses,
the in-game menu and its options, and games saved from the menu and
continued from the level choice (now and then after a restart of the
program, which must bring the same game back)."""

import json
import subprocess

from . import board, rules
from .player import LevelPlayer, PlayError
from .session import FRAME_MS, Session

DIFFICULTY_BUTTONS = {1: "New Easy Game", 2: "New Medium Game", 3: "New Hard Game"}
SCREEN_LIMIT_MS = 8000
END_SEQUENCE_LIMIT_MS = 60000
PLAYER_NAME = "bot"
ANYWHERE = (120, 160)


class GameRunner:
    def __init__(self, options, lists, referee, rng, log):
        self.options = options
        self.lists = lists
        self.referee = referee
        self.rng = rng
        self.log = log
        self.session = None
        self.level_player = None
        self.saves = 0  # games saved and continued

    # ---- the program ----

    def start_program(self):
        self.session = Session(self.options.game, self.options.root, self.options.transcript)
        if self.level_player is None:
            self.level_player = LevelPlayer(self.session, self.referee, self.lists, self.rng, self.log)
        self.level_player.session = self.session  # a level in play goes on in the restarted program
        self.wait_screen("title")

    def stop_program(self):
        code = self.session.quit()
        errors = self.session.errors()
        if code != 0:
            raise PlayError("the game exited with code %d: %s" % (code, errors))
        if errors:
            self.referee.fail("program", "the game wrote to standard error: %s" % errors, {})

    # ---- screens outside the game ----

    def wait_screen(self, screen, limit_ms=SCREEN_LIMIT_MS):
        waited = 0
        while True:
            state = self.session.state()
            if state["screen"] == screen:
                return state
            if waited >= limit_ms:
                raise PlayError("waited %d ms for the %s screen; still on %s" % (waited, screen, state["screen"]))
            self.session.wait(4 * FRAME_MS)
            waited += 4 * FRAME_MS

    def button(self, state, text):
        for b in state["buttons"]:
            if b["text"] == text and not b["hidden"]:
                return b
        return None

    def press_button(self, text, state=None):
        state = state or self.session.state()
        b = self.button(state, text)
        if b is None:
            raise PlayError("no button %r on the %s screen (%s)" % (
                text, state["screen"], [x["text"] for x in state["buttons"]]))
        self.session.tap((b["x"], b["y"]))

    # ---- a game ----

    def new_game(self, difficulty):
        self.press_button("Play Game")
        self.wait_screen("chooseLevel")
        self.press_button(DIFFICULTY_BUTTONS[difficulty])
        state = self.wait_screen("play")
        self.referee.new_game(state, difficulty)
        self.level_player.state = state
        self.log("%s at level %d" % (DIFFICULTY_BUTTONS[difficulty], state["level"] + 1))

    def play_game(self, difficulty, target_level, saves):
        """Plays one game until the level shown reaches target_level, then
        lets it end; the level reached."""
        self.new_game(difficulty)
        lp = self.level_player
        played = 0
        saves_left = saves
        while True:
            if not self.options.calm and self.during_intro(saves_left > 0 and played % 3 == 2):
                saves_left -= 1
            state = lp.wait_until(lambda s: s["levelRunning"] or s["gameOver"], SCREEN_LIMIT_MS, 4 * FRAME_MS,
                                  "the level to start")
            if state["gameOver"]:
                break
            if state["level"] + 1 >= target_level:
                self.end_game()
                break
            plan = lp.make_plan(self.options.calm)
            if saves_left > 0 and played % 3 == 1:
                plan["interrupts"].append("save")
            if "save" in plan["interrupts"]:
                saves_left -= 1
            played += 1
            self.log("level %d: %d hidden words, aim %d skipped, %d extra, mistakes %s, interrupts %s" % (
                state["level"] + 1, state["hiddenTotal"], plan["aim"], plan["extras"], plan["mistakes"],
                plan["interrupts"]))
            if not lp.play_level(plan, self.interrupt):
                break
            lp.wait_until(lambda s: not s["levelRunning"] or s["gameOver"], 20000, 4 * FRAME_MS,
                          "the level to end")
        return self.game_over()

    # ---- interruptions ----

    def interrupt(self, kind):
        {"pause": self.pause, "menu": self.visit_menu, "options": self.visit_options,
         "save": self.save_and_continue, "drag": self.menu_during_drag}[kind]()

    def expect_screen(self, state, screen, after):
        if state["screen"] != screen:
            raise PlayError("%s did not lead to the %s screen (on %s)" % (after, screen, state["screen"]))

    def pause(self):
        lp = self.level_player
        self.session.key("P")
        self.expect_screen(lp.observe(), "paused", "the pause key")
        lp.wait(self.rng.randrange(200, 4000))
        if self.rng.random() < 0.5:
            self.session.key("P")
        else:
            self.session.tap(ANYWHERE)
        self.expect_screen(lp.observe(), "play", "leaving the pause")

    def during_intro(self, may_save):
        """While a level's intro runs: taps where the flowers will be (the
        board takes none yet), a pause the intro goes on behind, or a save.
        True when the game was saved and continued."""
        lp = self.level_player
        state = lp.state
        if state["levelRunning"] or state["gameOver"] or state["introLeftMs"] < 1000:
            return False
        choice = self.rng.random()
        if choice < 0.1:
            for cell in self.rng.sample(range(25), 3):
                lp.referee.press((cell % 5, cell // 5))
                self.session.tap((40 * (cell % 5) + 40, 44 * (cell // 5) + 50))
                lp.observe()
        elif choice < 0.25:
            self.session.key("P")
            lp.observe()
            lp.wait(self.rng.randrange(500, 4000))  # the intro may end behind the box
            self.session.key("P")
            self.expect_screen(lp.observe(), "play", "leaving the pause")
        elif may_save and choice < 0.6:
            self.save_and_continue()
            return True
        return False

    def menu_during_drag(self):
        """A tap on the score bar while a drag is under way opens the menu
        and ends the drag: after the menu, moving the stylus adds nothing."""
        lp = self.level_player
        chain = board.long_chain(lp.state, 3)
        if len(chain) < 3:
            return
        lp.clear_selection()
        lp.referee.press(chain[0])
        self.session.stylus("down", board.tap_point(lp.state, chain[0]))
        lp.observe()
        lp.referee.drag_over(chain[1])
        self.session.stylus("move", board.tap_point(lp.state, chain[1]))
        lp.observe()
        self.session.tap(board.SCORE_BAR_POINT)
        self.expect_screen(lp.observe(), "menu", "the score bar during a drag")
        self.leave_menu()
        self.session.stylus("move", board.tap_point(lp.state, chain[2]))
        lp.observe()
        lp.clear_selection()

    def open_menu(self):
        lp = self.level_player
        how = self.rng.choice(("ESCAPE", "F1", "bar"))
        if how == "bar":
            self.session.tap((120, 10))
        else:
            self.session.key(how)
        state = lp.observe()
        self.expect_screen(state, "menu", "opening the menu (%s)" % how)
        return state

    def leave_menu(self):
        lp = self.level_player
        if self.rng.random() < 0.5:
            self.press_button("Continue", lp.state)
        else:
            self.session.key("ESCAPE")
        self.expect_screen(lp.observe(), "play", "leaving the menu")

    def visit_menu(self):
        self.open_menu()
        self.level_player.wait(self.rng.randrange(100, 2000))
        self.leave_menu()

    def visit_options(self):
        lp = self.level_player
        self.open_menu()
        self.press_button("Options", lp.state)
        self.expect_screen(lp.observe(), "options", "the Options button")
        lp.wait(self.rng.randrange(100, 1000))
        self.press_button("Back", lp.state)
        self.expect_screen(lp.observe(), "menu", "Back from the options")
        self.leave_menu()

    def save_and_continue(self, restart=None, close=None):
        """Saves the game and continues it from the level choice: either by
        "Save" in the menu (which ends the game and goes back to the title;
        the program is then restarted by chance when restart is None), or by
        closing the program while the game is paused or in the menu (by
        chance when close is None), which saves it on the way out."""
        if close is None:
            close = self.rng.random() < 0.3
        if restart is None:
            restart = self.rng.random() < 0.5
        saved = self.close_over_game() if close else self.save_from_menu(restart)
        self.press_button("Play Game")
        choice = self.wait_screen("chooseLevel")
        self.press_button("Continue Last Game", choice)
        state = self.wait_screen("play")
        self.referee.continued(saved, state, not (restart or close))
        self.saves += 1
        lp = self.level_player
        lp.state = state
        self.check_save_used_up()
        self.log("saved at level %d and continued%s" % (
            saved["level"] + 1, " after closing the program" if close else " after a restart" if restart else ""))
        if state["levelRunning"]:
            lp.wait_for_bloom()

    def save_from_menu(self, restart):
        lp = self.level_player
        saved = self.open_menu()
        self.referee.ending_expected("Game Saved", 1)
        self.press_button("Save", saved)
        after = lp.observe()
        if not after["gameOver"] or after["gameOverCode"] != 1:
            raise PlayError("Save did not end the game as saved")
        self.check_saved_file(after)
        self.wait_screen("title", END_SEQUENCE_LIMIT_MS)
        if restart:
            self.stop_program()
            self.start_program()
        return saved

    def close_over_game(self):
        """Closes the window while the game is paused or in the menu, where
        nothing moves, and starts the program again."""
        lp = self.level_player
        if self.rng.random() < 0.5:
            self.session.key("P")
            saved = lp.observe()
            self.expect_screen(saved, "paused", "the pause key")
        else:
            saved = self.open_menu()
        self.stop_program()
        self.check_saved_file(saved)
        self.start_program()
        return saved

    def tool_json(self, command, name):
        if not self.options.tool:
            return None
        out = subprocess.run([self.options.tool, command, "%s/data/%s" % (self.options.root, name)],
                             capture_output=True, text=True, timeout=60)
        if out.returncode != 0:
            self.referee.fail("files", "meadowlex-tool %s %s: %s" % (command, name, out.stderr.strip()), {})
            return None
        return json.loads(out.stdout)

    def check_saved_file(self, state):
        saved = self.tool_json("dump-save", "meadowback.dat")
        if saved is None:
            return
        state = dict(state, score=state["score"] + state["pendingScore"])  # pending points are credited first
        # During an intro the clock fills up frame by frame, behind the menu too.
        clock = state["clock"] if state["levelRunning"] else saved["clock"]
        seen = (saved["signature"], saved["valid"], saved["level"], saved["score"], saved["clock"])
        expected = ("ok", 1, state["level"], state["score"], clock)
        self.referee.expect_equal("save", "saved file (signature, valid, level, score, clock)", seen, expected, state)

    def check_save_used_up(self):
        saved = self.tool_json("dump-save", "meadowback.dat")
        if saved is not None:
            self.referee.expect_equal("continue", "the saved game's valid flag after continuing", saved["valid"], 0,
                                      {})

    # ---- the end of a game ----

    def end_game(self):
        lp = self.level_player
        if self.options.end == "quit" or (self.options.end == "mixed" and self.rng.random() < 0.3):
            self.open_menu()
            self.referee.ending_expected("Quit Game", 0)
            self.press_button("Quit", lp.state)
            lp.observe()
            return
        self.log("waiting for the time to run out at level %d" % (lp.state["level"] + 1))
        step = max(FRAME_MS, lp.state["clockStep"] * 2)
        limit = (rules.MAX_CLOCK + 2) * (lp.state["clockStep"] + 200)
        lp.wait_until(lambda s: s["gameOver"], limit, step, "the time to run out")

    def game_over(self):
        """The end sequence on the play screen (the missed words revealed),
        the summary with the name entry, and back to the title."""
        lp = self.level_player
        lp.wait_until(lambda s: s["screen"] != "play", END_SEQUENCE_LIMIT_MS, 250, "the game-over screen")
        final = lp.state
        if final["screen"] != "gameOver":
            raise PlayError("the game ended on the %s screen" % final["screen"])
        scores_before = self.tool_json("dump-scores", "scores.ths")
        self.check_high_score_offer(final, scores_before)
        if final["nameEntry"] is not None:
            self.enter_name()
        self.session.wait(4 * FRAME_MS)
        self.press_button("End")
        self.wait_screen("title")
        return final

    def check_high_score_offer(self, final, scores):
        if scores is None:
            return
        values = [e["values"][0] or 0 for e in scores["entries"] if e["id"] is not None]
        fifteenth = values[14] if len(values) > 14 else 0
        self.referee.expect_equal("high score", "name entry offered (score %d, 15th entry %d)" % (
            final["score"], fifteenth), final["nameEntry"] is not None, final["score"] > fifteenth, final)

    def enter_name(self):
        """Rubs out the name the entry starts with (the last one typed) and
        types ours on the on-screen keyboard."""
        entry = self.session.state()["nameEntry"]
        typing = ["<<"] * len(entry["name"]) + list(PLAYER_NAME) + ["ok"]
        for label in typing:
            entry = self.session.state()["nameEntry"]
            keys = {k["label"].lower(): k for k in entry["keys"]}
            self.session.tap(keys[label]["tap"])
        final = self.session.state()
        if final["nameEntry"] is not None:
            raise PlayError("the name entry did not end with OK")
        scores = self.tool_json("dump-scores", "scores.ths")
        if scores is not None:
            ours = [e for e in scores["entries"] if e["texts"][0] == PLAYER_NAME.capitalize()
                    and e["values"][0] == final["score"]]
            expected = [final["score"], final["level"], final["wordsFound"], final["extraWords"]]
            if not ours or ours[0]["values"][:4] != expected:
                self.referee.fail("high score", "no entry %s %s in the table" % (PLAYER_NAME, expected), final)
