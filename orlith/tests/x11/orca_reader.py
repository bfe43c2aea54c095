#!/usr/bin/python3
"""Orca, the desktop's screen reader, as the client of a journey: started on the session's own
display and buses with no speech server (nothing is voiced) and braille off, and its debug log in a
file, which the journey reads for what Orca would have said (each utterance is logged as
`SPEECH OUTPUT: '...'`).

    orca_reader.py LOG    (run by `start`, with the session's environment)

Run as a program it starts Orca as /usr/bin/orca does, but without looking for other Orca
processes of the same user and ending them: journeys run side by side on one machine, each with a
display and buses of its own.
"""

import contextlib
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "vorn_linux", "tests", "x11"))
from desktop import ends_with_test  # noqa: E402

# The utterance, then the voice it was given to (a dictionary of its own quoted keys).
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s*(?:\{|$)", re.DOTALL)


class OrcaLog:
    """What Orca said, read from its debug log as it grows."""

    def __init__(self, path):
        self.path = path

    def lines(self):
        try:
            with open(self.path, errors="replace") as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def spoken(self):
        """Every utterance so far, in order. An utterance of several lines (an answer's list) goes
        on over the log's following lines, indented, until its closing quote."""
        found = []
        lines = self.lines()
        at = 0
        while at < len(lines):
            line = lines[at]
            at += 1
            if "SPEECH OUTPUT: '" not in line:
                continue
            whole, start = line, at
            while SPOKEN.search(whole) is None and at < len(lines) and at - start < 200 and "SPEECH OUTPUT: '" not in lines[at]:
                whole += "\n" + lines[at].strip()
                at += 1
            match = SPOKEN.search(whole)
            if match:
                found.append(match.group(1))
        return found

    def mark(self):
        """Where the utterances stand now: `said_since` reads what comes after."""
        return len(self.spoken())

    def said_since(self, mark):
        return self.spoken()[mark:]

    def wait_for(self, test, mark=0, seconds=20, pump=None):
        """The first utterance after `mark` that passes `test`, waiting up to `seconds` (turning
        `pump` meanwhile, the journey's own client loop); none if Orca said none."""
        deadline = time.monotonic() + seconds
        while True:
            for said in self.said_since(mark):
                if test(said):
                    return said
            if time.monotonic() > deadline:
                return None
            if pump is not None:
                pump()
            time.sleep(0.1)

    def tail(self, count=40):
        return self.said_since(max(0, self.mark() - count))


def start(session):
    """Starts Orca in `session` and waits until it listens for keys; answers the process and its
    log."""
    path = os.path.join(session.directory, "orca-debug.log")
    process = subprocess.Popen(["/usr/bin/python3", os.path.abspath(__file__), path], env=session.env,
                               stdout=open(os.path.join(session.directory, "orca.out"), "w"),
                               stderr=subprocess.STDOUT, preexec_fn=ends_with_test)
    log = OrcaLog(path)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and process.poll() is None:
        if any("registering keystroke listener" in line for line in log.lines()) and \
           any("ORCA: Launching version" in line for line in log.lines()):
            return process, log
        time.sleep(0.2)
    raise RuntimeError(f"Orca did not start: {open(os.path.join(session.directory, 'orca.out')).read()[-2000:]}")


@contextlib.contextmanager
def running(session):
    """Orca in `session` while the block runs, its log given to the block; ended afterwards, and
    its last utterances printed when a check of the journey failed."""
    process, log = start(session)
    try:
        yield log
    finally:
        import journey
        if journey.failures:
            print("Orca said last:", *log.tail(60), sep="\n  ")
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run_orca(log_path):
    from orca import debug
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    # Line by line, so that the journey reads each utterance as it is said.
    debug.debugFile = open(log_path, "w", buffering=1)
    from orca import orca
    manager = orca.getSettingsManager()
    # Speech stays on but has no server to speak through: with speech off Orca would drop its
    # messages (a changed description or name) before they reach the log, and a speech server
    # would be a daemon of its own. Each utterance is logged as it would be spoken.
    manager.activate(None, {"enableSpeech": True, "speechServerFactory": "", "enableBraille": False})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(run_orca(sys.argv[1]))
