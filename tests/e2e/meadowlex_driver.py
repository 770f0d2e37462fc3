"""Drives the built game headless through its real input path.

The game runs with `--headless --script -`: every line written to it is a
script command (taps, drags, keys, typed text, waits), so the game sees the
same window messages a player's stylus and keys would send. `state -` answers
with one line of JSON on standard output, which is all the driver knows of
the game. Nothing here calls into the game's code.
"""

import json
import os
import resource
import shutil
import signal
import subprocess
import tempfile

FRAME_MS = 25  # a little more than one frame at 40 frames per second
SETTLE_MS = 80  # enough frames for a press and a release to be taken


class GameError(Exception):
    pass


def make_root(data_dir, parent=None):
    """A program folder whose data/ links the shipped packs, sounds and word
    lists; the files the game writes land in it, beside the links."""
    root = tempfile.mkdtemp(prefix="meadowlex-e2e-", dir=parent)
    os.mkdir(os.path.join(root, "data"))
    for name in sorted(os.listdir(data_dir)):
        if name.endswith((".tpk", ".tsa", ".dic")):
            os.symlink(os.path.join(data_dir, name), os.path.join(root, "data", name))
    return root


def remove_root(root):
    shutil.rmtree(root, ignore_errors=True)


class Game:
    def __init__(self, binary, root, file_size_limit=None):
        """Starts the game; with file_size_limit no file it writes can grow
        past that many bytes (a full disk, as the game sees it)."""
        self.root = root
        self.stderr_file = open(os.path.join(root, "stderr.txt"), "w+")

        def limit_files():
            if file_size_limit is not None:
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write past the limit fails instead
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        self.process = subprocess.Popen(
            [binary, "--headless", "--root", root, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr_file, text=True, bufsize=1,
            preexec_fn=limit_files)
        self.log = []

    # ---- commands ----

    def send(self, line):
        if self.process.poll() is not None:
            raise GameError("the game ended (exit %s) before '%s'\n%s" % (self.process.returncode, line,
                                                                        self.stderr()))
        self.log.append(line)
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def wait(self, ms):
        self.send("wait %d" % ms)

    def sync(self):
        """Returns once the game has run every command sent so far (commands
        other than state are not answered)."""
        self.state()

    def tap(self, x, y, settle=SETTLE_MS):
        self.send("tap %d %d" % (x, y))
        self.wait(settle)

    def key(self, name, settle=SETTLE_MS):
        self.send("key %s" % name)
        self.wait(settle)

    def shot(self, path):
        self.send("shot %s" % path)

    def state(self):
        self.send("state -")
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise GameError("no state from the game\n%s" % self.stderr())
            if line.startswith("{"):
                return json.loads(line)

    def quit(self, timeout=60):
        """Closes the window the way the player would; the exit code."""
        self.send("quit")
        self.process.stdin.close()
        try:
            return self.process.wait(timeout)
        finally:
            self.process.stdout.close()

    def stderr(self):
        self.stderr_file.flush()
        self.stderr_file.seek(0)
        return self.stderr_file.read()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for stream in (self.process.stdin, self.process.stdout, self.stderr_file):
            if not stream.closed:
                try:
                    stream.close()
                except BrokenPipeError:
                    pass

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
        self.send("down %d %d" % tuple(point))
        self.wait(SETTLE_MS)
        for x, y in path[1:]:
            point = self.tap_point(self.state(), x, y)
            self.send("move %d %d" % tuple(point))
            self.wait(SETTLE_MS)
        self.send("up %d %d" % tuple(point))
        self.wait(SETTLE_MS)
