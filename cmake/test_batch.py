#!/usr/bin/env python3
"""Runs a batch of one test binary's GoogleTest tests in one process and writes each test's result.

Starting a sanitized test binary costs about a quarter of a second of CPU before its first test
(the dynamic loader, the sanitizers' shadow memory, page faults), more than most unit tests take;
one process per test spent more on starting than on testing. ctest runs this script once per batch
(the fixture its tests require) and each test as an entry of its own that reads its result file,
so every test is still reported, selected and labelled by its own name.

What one process per test gave is kept:
- a crash, a sanitizer's report or a hang ends only the test that was running: it fails with what
  it printed, and the rest of the batch runs on in a fresh process;
- a test still running after the time-out is stopped and run once more in a fresh process (the
  hang report printed its stacks before); a second time-out fails it;
- a process that fails on exiting after its tests passed (the leak checker runs then) has each of
  those tests run alone, and the ones that fail alone take the failure.
A test that fails in the batch is also run alone, only to say in its result whether it depends on
what an earlier test left: its result stays a failure.

  test_batch.py --binary PATH --results DIR --timeout SECONDS NAME...
"""

import argparse
import os
import pathlib
import select
import signal
import subprocess
import sys
import threading
import time

PASSED = "orlith-batch: passed"
FAILED = "orlith-batch: failed"
SKIPPED = "orlith-batch: skipped"

RUN = "[ RUN      ] "
ENDS = {"[       OK ] ": PASSED, "[  FAILED  ] ": FAILED, "[  SKIPPED ] ": SKIPPED}
# How long the output may stay open after the binary ended and its process group was killed.
HELD_OPEN_GRACE = 5
HELD_OPEN = ("orlith-batch: the binary ended, but a process it started outside its process group "
             "kept its output open; a test must stop every process it starts")


def result_path(results, name):
    # Parameterised tests have slashes in their names.
    return results / (name.replace("/", "~") + ".result")


class Run:
    """One process of the binary over some of the batch's tests."""

    def __init__(self, binary, names, timeout):
        self.names = names
        self.outcomes = {}  # name -> (verdict, lines)
        self.running = None  # the test started and not yet ended
        self.lines = []
        self.output = []
        self.started = time.monotonic()
        self.timed_out = False
        self.held_open = False
        self.process = subprocess.Popen(
            [binary, "--gtest_color=no", "--gtest_filter=" + ":".join(names)],
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            start_new_session=True,
        )
        self.timeout = timeout
        self.watch = threading.Thread(target=self._watch, daemon=True)
        self.watch.start()

    def _watch(self):
        # Waits on the process itself rather than sleeping between looks: read() joins this thread
        # once the output ends, and a whole second's nap here held every batch's process (and its
        # ctest slot) up to a second past its binary's end.
        while True:
            # Measured from the running test's start, or the process's before its first test and
            # after its last (a hang in a static constructor or at exit counts too).
            left = self.started + self.timeout - time.monotonic()
            if left <= 0:
                self.timed_out = True
                break
            try:
                self.process.wait(timeout=min(left, 1))
                break
            except subprocess.TimeoutExpired:
                pass
        # Whatever the binary started and left behind in its group (a server a test spawned and
        # never stopped) would hold the output open and keep the batch reading for ever.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass

    def read(self):
        stream = self.process.stdout.fileno()
        pending = b""
        ended = None
        while True:
            ready, _, _ = select.select([stream], [], [], 0.5)
            if ready:
                chunk = os.read(stream, 65536)
                if not chunk:
                    break
                *lines, pending = (pending + chunk).split(b"\n")
                for line in lines:
                    self._line(line + b"\n")
                continue
            if self.process.poll() is None:
                continue
            # The binary has ended and its group was killed; a process that left the group still
            # holds the output. Its lines are not waited for past the grace time.
            ended = ended or time.monotonic()
            if time.monotonic() - ended >= HELD_OPEN_GRACE:
                self.held_open = True
                break
        if pending:
            self._line(pending)
        self.process.stdout.close()
        self.watch.join()
        self.process.wait()
        sys.stdout.flush()
        return self.process.returncode

    def _line(self, raw):
        line = raw.decode("utf-8", "replace")
        sys.stdout.write(line)
        self.output.append(line)
        if line.startswith(RUN):
            self.running = line[len(RUN):].strip()
            self.lines = [line]
            self.started = time.monotonic()
            return
        if self.running is not None:
            self.lines.append(line)
            for prefix, verdict in ENDS.items():
                if line.startswith(prefix) and line[len(prefix):].split(" (")[0].strip() == self.running:
                    self.outcomes[self.running] = (verdict, self.lines)
                    self.running = None
                    break


def ending(code):
    if code < 0:
        return "signal %d (%s)" % (-code, signal.Signals(-code).name)
    return "exit code %d" % code


def alone(binary, name, timeout):
    """Runs one test in a process of its own: whether it passed, and all that the process printed."""
    run = Run(binary, [name], timeout)
    code = run.read()
    verdict, _ = run.outcomes.get(name, (FAILED, []))
    if code != 0 and verdict == PASSED:
        verdict = FAILED
    return verdict, run.output, code


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--results", required=True, type=pathlib.Path)
    parser.add_argument("--timeout", required=True, type=float)
    parser.add_argument("names", nargs="+")
    args = parser.parse_args()
    args.results.mkdir(parents=True, exist_ok=True)
    # A result left by an earlier run must never pass this one.
    for name in args.names:
        result_path(args.results, name).unlink(missing_ok=True)

    written = {}

    def write(name, verdict, lines, note=None):
        text = "".join(lines)
        if note:
            text += ("" if text.endswith("\n") or not text else "\n") + note + "\n"
        result_path(args.results, name).write_text(text + verdict + "\n", encoding="utf-8")
        written[name] = verdict

    remaining = list(args.names)
    timed_out_once = set()
    while remaining:
        run = Run(args.binary, remaining, args.timeout)
        code = run.read()
        ended_early = run.running
        if run.held_open:
            # Which test started the process is not known: every test of the run fails, each
            # with what it printed.
            print(HELD_OPEN)
            for name, (_, lines) in run.outcomes.items():
                write(name, FAILED, lines, HELD_OPEN)
            if ended_early is not None:
                write(ended_early, FAILED, run.lines, HELD_OPEN)
            remaining = [name for name in remaining if name not in written]
            continue
        # GoogleTest exits with 1 when a test failed; anything else, or 1 with every test passed,
        # is the process failing on its own (the leak checker at exit, a static destructor).
        failed_in_run = any(verdict == FAILED for verdict, _ in run.outcomes.values())
        failed_on_exit = code != 0 and not (code == 1 and failed_in_run)
        for name, (verdict, lines) in run.outcomes.items():
            if verdict == FAILED:
                again, _, _ = alone(args.binary, name, args.timeout)
                note = ("orlith-batch: it passes when run alone, so it depends on what an earlier test "
                        "of its batch left" if again == PASSED else None)
                write(name, FAILED, lines, note)
            elif verdict == PASSED and failed_on_exit and ended_early is None:
                continue  # decided below, once the process's failure on exit is known
            else:
                write(name, verdict, lines)
        if ended_early is not None:
            if run.timed_out and ended_early not in timed_out_once:
                timed_out_once.add(ended_early)
                print("orlith-batch: %s ran into its %d s time-out; it runs once more" % (ended_early, args.timeout))
            else:
                why = ("ran into its %d s time-out" % args.timeout if run.timed_out
                       else "ended the process with " + ending(code))
                write(ended_early, FAILED, run.lines, "orlith-batch: the test " + why)
        elif failed_on_exit:
            passed = [name for name, (verdict, _) in run.outcomes.items() if verdict == PASSED]
            print("orlith-batch: the process failed with %s after its tests; each runs alone" % ending(code))
            blamed = False
            for name in passed:
                verdict, lines, own = alone(args.binary, name, args.timeout)
                if verdict == PASSED:
                    write(name, PASSED, run.outcomes[name][1])
                else:
                    blamed = True
                    write(name, FAILED, lines, "orlith-batch: alone, the test's process ended with " + ending(own))
            if not blamed:
                print("orlith-batch: no test fails alone; the batch's exit fails them all")
                for name in passed:
                    write(name, FAILED, run.outcomes[name][1],
                          "orlith-batch: the batch's process failed with %s after its tests, and no test "
                          "fails alone (see the batch's output)" % ending(code))
        progress = [name for name in remaining if name in written]
        remaining = [name for name in remaining if name not in written]
        if ended_early is None and not progress and remaining:
            # The binary ran none of them: names it does not have.
            for name in remaining:
                write(name, FAILED, [], "orlith-batch: the binary ran no test of this name")
            remaining = []
    return 0


if __name__ == "__main__":
    sys.exit(main())
