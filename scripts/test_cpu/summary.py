#!/usr/bin/env python3
"""Sums the tests' CPU that sitecustomize.py logged: by program (a test binary's batches together,
a journey script's cases together) and the dearest single entries.

  summary.py LOG [--top N]
"""

import argparse
import collections
import os


def entry(argv):
    """(program, entry) for a logged command line."""
    script = os.path.basename(argv[0]) if argv else "?"
    if script == "test_batch.py" and "--binary" in argv:
        binary = os.path.basename(argv[argv.index("--binary") + 1])
        # Every option of the runner takes a value; what is left are the batch's tests, of which
        # the first tells the batches apart.
        names, rest = [], iter(argv[1:])
        for a in rest:
            if a.startswith("--"):
                next(rest, None)
            else:
                names.append(a)
        return binary, binary + " " + (names[0] if names else "")
    # A journey's case is its first argument that is not a path.
    cases = [a for a in argv[1:] if not a.startswith("/") and not a.startswith("-")]
    return script, script + (" " + cases[0] if cases else "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("--top", type=int, default=20)
    args = parser.parse_args()
    programs = collections.defaultdict(lambda: [0.0, 0.0, 0])
    entries = []
    with open(args.log, encoding="utf-8", errors="replace") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 3:
                continue
            cpu, wall = float(fields[0]), float(fields[1])
            program, name = entry(fields[2:])
            totals = programs[program]
            totals[0] += cpu
            totals[1] += wall
            totals[2] += 1
            entries.append((cpu, wall, name))
    total = sum(t[0] for t in programs.values())
    print("the tests' CPU as logged: %.0f s over %d entries run through Python" % (total, len(entries)))
    print("by program (CPU s, wall s, entries, program):")
    for program, (cpu, wall, count) in sorted(programs.items(), key=lambda p: -p[1][0])[:args.top]:
        print("%8.1f %8.1f %5d  %s" % (cpu, wall, count, program))
    print("the %d dearest entries (CPU s, wall s, entry):" % args.top)
    for cpu, wall, name in sorted(entries, reverse=True)[:args.top]:
        print("%8.1f %8.1f  %s" % (cpu, wall, name))


if __name__ == "__main__":
    main()
