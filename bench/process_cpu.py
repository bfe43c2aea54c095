"""The CPU a process has used, as the kernel counts it in /proc, for the end-to-end measures."""

import os

tick = os.sysconf("SC_CLK_TCK")


def stat_seconds(stat):
    """User plus system seconds of a /proc stat line (a process's or one thread's)."""
    fields = stat.rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick


def cpu_seconds(pid):
    """User plus system time of every thread of the process."""
    with open(f"/proc/{pid}/stat") as stat:
        return stat_seconds(stat.read())
