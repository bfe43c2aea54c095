#!/usr/bin/env python3
"""Runs a command and appends its name, wall, user and system seconds to a log, counting every
process it started, also those it never waited for.

    phase_time.py LOG NAME command...

/usr/bin/time counts a command's children only as far as each one waits for its own. The linker
(mold) hands the link to a forked process and returns once the output is written, leaving that
process to finish alone: the linking's CPU was never counted, and neither was a daemon a test
left running. This process makes itself the reaper of every orphan below it, so that each one's
times are added to its own when it ends. Once the command has ended, orphans that are still running
are waited for a few seconds (a linker's forked process ends as soon as it has unmapped its files);
one still running then is left and not counted, rather than holding the phase open.
The command's exit status is this one's.
"""

import ctypes
import os
import resource
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
# How long the orphans left at the end may take to end before they are given up on.
GRACE_SECONDS = 5.0


def reap_children(until):
    """Reaps ended children until none is left or the deadline passes."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            if time.monotonic() > until:
                return
            time.sleep(0.05)


def main():
    if len(sys.argv) < 4:
        print("usage: phase_time.py LOG NAME command...", file=sys.stderr)
        return 2
    log, name, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print(f"phase_time.py: cannot reap orphans ({os.strerror(ctypes.get_errno())}); "
              "the figures leave out what the command did not wait for", file=sys.stderr)
    started = time.monotonic()
    # The command may read what its caller opened for it (fuzz-smoke's list of targets is a process
    # substitution), so every descriptor is passed on, as a shell would.
    status = subprocess.call(command, close_fds=False)
    reap_children(time.monotonic() + GRACE_SECONDS)
    wall = time.monotonic() - started
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(log, "a") as out:
        out.write(f"{name} {wall:.2f} {used.ru_utime:.2f} {used.ru_stime:.2f}\n")
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
