"""Records what each test run through Python costs, for scripts/build-cost.

scripts/test puts this folder on PYTHONPATH when ORLITH_TEST_CPU_LOG names a file. Every ctest
entry that does real work starts Python (a batch of a test binary through cmake/test_batch.py, a
journey, a checker), so the first Python process of an entry appends one line at its exit: its CPU
seconds with those of every process it waited for, its wall seconds and its command line. The
Python processes it starts in turn see the mark it leaves in the environment and stay silent, so
nothing is counted twice. A process that another one started and never waited for is not counted,
and neither is an entry that ctest killed at its time-out.
"""

import atexit
import os
import resource
import sys
import time

_LOG = os.environ.get("ORLITH_TEST_CPU_LOG")

if _LOG and "ORLITH_TEST_CPU_COUNTED" not in os.environ:
    os.environ["ORLITH_TEST_CPU_COUNTED"] = "1"
    _started = time.monotonic()

    def _record():
        own = resource.getrusage(resource.RUSAGE_SELF)
        waited = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = own.ru_utime + own.ru_stime + waited.ru_utime + waited.ru_stime
        line = "%.2f\t%.2f\t%s\n" % (cpu, time.monotonic() - _started, "\t".join(sys.argv))
        # One write to a file opened for appending: the entries that end at once do not interleave.
        fd = os.open(_LOG, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
        try:
            os.write(fd, line.encode("utf-8", "replace"))
        finally:
            os.close(fd)

    atexit.register(_record)
