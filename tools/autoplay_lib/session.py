"""One running game, headless, fed script lines on its standard input.

Only `state -` is answered (one JSON line on standard output); every other
command is fire and forget, so a `state` also marks the point where the game
has run everything sent before it. Time in the game is virtual: it passes
only inside `wait`, frame by frame.
"""

import collections
import json
import os
import resource
import signal
import subprocess
import tempfile

# Pointer events are taken one per frame (23 ms of virtual time): a tap's
# press and release need two frames, a drag step one.
FRAME_MS = 23
TAP_MS = 2 * FRAME_MS + 4
MOVE_MS = FRAME_MS + 4

SHIPPED_SUFFIXES = (".tpk", ".tsa", ".dic")
RECENT_LINES = 100  # the lines sent that a session remembers, for reports


class SessionError(Exception):
    """The game stopped answering or ended early."""


def make_program_folder(data_dir, parent=None, prefix="meadowlex-autoplay-"):
    """A fresh program folder whose data/ links the shipped content; the
    settings, scores and saved game the game writes land beside the links."""
    root = tempfile.mkdtemp(prefix=prefix, dir=parent)
    os.mkdir(os.path.join(root, "data"))
    for name in sorted(os.listdir(data_dir)):
        if name.endswith(SHIPPED_SUFFIXES):
            os.symlink(os.path.abspath(os.path.join(data_dir, name)), os.path.join(root, "data", name))
    return root


class Session:
    def __init__(self, binary, root, transcript=None, file_size_limit=None):
        """Starts the game in root; with file_size_limit no file it writes can
        grow past that many bytes (a full disk, as the game sees it)."""
        self.root = root
        self.transcript = transcript  # an open file that receives every line sent, or None
        self.lines_sent = 0
        self.recent = collections.deque(maxlen=RECENT_LINES)
        self.stderr_path = os.path.join(root, "stderr.txt")
        self._stderr = open(self.stderr_path, "ab")

        def limit_files():
            if file_size_limit is not None:
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write past the limit fails instead
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        self.process = subprocess.Popen([binary, "--headless", "--root", root, "--script", "-"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._stderr,
                                        text=True, bufsize=1, preexec_fn=limit_files)

    def recent_lines(self, count):
        """The last count lines sent (at most RECENT_LINES), as one text."""
        return "\n".join(list(self.recent)[-count:])

    def send(self, line):
        if self.process.poll() is not None:
            raise SessionError("the game ended with exit code %s before '%s'; its errors: %s"
                               % (self.process.returncode, line, self.errors()))
        if self.transcript is not None:
            self.transcript.write(line + "\n")
        self.lines_sent += 1
        self.recent.append(line)
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except BrokenPipeError as error:
            raise SessionError("the game closed its input at '%s'" % line) from error

    def wait(self, ms):
        if ms > 0:
            self.send("wait %d" % int(ms))

    def tap(self, point, ms=TAP_MS):
        self.send("tap %d %d" % tuple(point))
        self.wait(ms)

    def right_tap(self, point, ms=TAP_MS):
        self.send("rtap %d %d" % tuple(point))
        self.wait(ms)

    def key(self, name, ms=TAP_MS):
        self.send("key %s" % name)
        self.wait(ms)

    def stylus(self, verb, point, ms=MOVE_MS):
        """verb is down, move or up."""
        self.send("%s %d %d" % (verb, point[0], point[1]))
        self.wait(ms)

    def shot(self, path):
        self.send("shot %s" % path)

    def state(self):
        self.send("state -")
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise SessionError("the game gave no state; its errors: %s" % self.errors())
            if line.startswith("{"):
                return json.loads(line)

    def errors(self):
        if not self._stderr.closed:
            self._stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace").strip()

    def quit(self, timeout=60):
        """Closes the window as a player would; the exit code."""
        self.send("quit")
        self.process.stdin.close()
        try:
            return self.process.wait(timeout)
        finally:
            self.close()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for stream in (self.process.stdin, self.process.stdout):
            try:
                if stream is not None and not stream.closed:
                    stream.close()
            except BrokenPipeError:
                pass
        if not self._stderr.closed:
            self._stderr.close()
