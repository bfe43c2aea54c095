"""The layers checker against small trees made for each case."""

import os
import unittest

from source_tree import run_checker

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layers")

LAYERS = """
| floor | folder | may include | its tests may also include |
|---|---|---|---|
| 0 | `base` | | |
| 1 | `low` | `base` | |
| 1 | `gui/geometry` | `base` | |
| 2 | `gui/window` + `gui/element` | `gui/geometry` | |
| 2 | `gui` | `gui/window` | |
| 3 | `high` | `low` | `gui` |
| 3 | `testing` | `low` | |
| 4 | `tools` | * | |
"""


class CheckLayers(unittest.TestCase):
    def run_checker(self, files, layers=LAYERS):
        return run_checker(CHECKER, {"docs/layers.md": layers, **files})

    def test_allowed_arrows_pass(self):
        cases = {
            "direct": {"base/a.h": "", "low/b.cpp": '#include "base/a.h"\n'},
            "through an allowed folder": {"base/a.h": "", "high/c.cpp": '#include "base/a.h"\n'},
            "within one folder": {"low/a.h": "", "low/b.cpp": '#include "low/a.h"\n'},
            "between folders of one row": {"gui/window/w.h": '#include "gui/element/e.h"\n',
                                           "gui/element/e.h": '#include "gui/window/w.h"\n'},
            "a sub-folder below its parent": {"gui/geometry/g.h": "", "gui/app.h": '#include "gui/geometry/g.h"\n'},
            "a test reaching the stand-in": {"testing/s.h": "", "low/tests/t.cpp": '#include "testing/s.h"\n'},
            "a test reaching its extra": {"gui/app.h": "", "high/tests/t.cpp": '#include "gui/app.h"\n'},
            "a header outside the tree": {"low/b.cpp": '#include "fmt/format.h"\n#include <vector>\n'},
            "anything from the top": {"high/h.h": "", "tools/x.cpp": '#include "high/h.h"\n'},
        }
        for name, files in cases.items():
            with self.subTest(name):
                code, output = self.run_checker(files)
                self.assertEqual(code, 0, output)

    def test_wrong_arrows_fail_and_are_named(self):
        cases = {
            "upward": ({"low/a.h": "", "base/b.cpp": '#include "low/a.h"\n'},
                       "base/b.cpp:1: base may not include low (low/a.h)"),
            "sideways": ({"low/a.h": "", "gui/geometry/g.cpp": '\n#include "low/a.h"\n'},
                         "gui/geometry/g.cpp:2: gui/geometry may not include low (low/a.h)"),
            "a parent's file from its sub-folder": (
                {"gui/app.h": "", "gui/window/w.cpp": '#include "gui/app.h"\n'},
                "gui/window/w.cpp:1: gui/window + gui/element may not include gui (gui/app.h)"),
            "a test's extra is not the library's": (
                {"gui/app.h": "", "high/h.cpp": '#include "gui/app.h"\n'},
                "high/h.cpp:1: high may not include gui (gui/app.h)"),
            "a file in no folder of the table": ({"stray/s.cpp": '#include "base/a.h"\n', "base/a.h": ""},
                                                  "stray/s.cpp: not in any unit"),
        }
        for name, (files, message) in cases.items():
            with self.subTest(name):
                code, output = self.run_checker(files)
                self.assertEqual(code, 1, output)
                self.assertIn(message, output)

    def test_a_room_below_its_owner_never_reaches_it(self):
        # A room its owner stands on (as the companion is the workspace's): the owner's half of it,
        # in a folder of the owner, reaches the room; nothing of the room, its tests among them,
        # reaches back up, not even the owner's test fixtures.
        layers = LAYERS + "| 4 | `room` | `low` | |\n| 5 | `owner` | `room` | |\n"
        passing = {"room/entity.h": '#include "low/b.h"\n', "low/b.h": "", "testing/s.h": "",
                   "owner/half/host.cpp": '#include "room/entity.h"\n', "room/tests/t.cpp": '#include "testing/s.h"\n',
                   "owner/half/tests/fake.h": '#include "room/entity.h"\n'}
        code, output = self.run_checker(passing, layers)
        self.assertEqual(code, 0, output)
        cases = {
            "the room's file reaching the owner's half": (
                {"room/turn.cpp": '#include "owner/half/host.cpp"\n'},
                "room/turn.cpp:1: room may not include owner (owner/half/host.cpp)"),
            "the room's test reaching the owner's fixture": (
                {"room/tests/t.cpp": '#include "owner/half/tests/fake.h"\n'},
                "room/tests/t.cpp:1: room may not include owner (owner/half/tests/fake.h)"),
        }
        for name, (files, message) in cases.items():
            with self.subTest(name):
                code, output = self.run_checker({**passing, **files}, layers)
                self.assertEqual(code, 1, output)
                self.assertIn(message, output)

    def test_a_table_with_a_cycle_fails(self):
        layers = LAYERS.replace("| 0 | `base` | | |", "| 0 | `base` | `high` | |")
        code, output = self.run_checker({"base/a.h": ""}, layers)
        self.assertEqual(code, 1, output)
        self.assertIn("the layers file allows a cycle: base -> high -> low -> base", output)

    def test_a_table_naming_an_unknown_folder_is_refused(self):
        layers = LAYERS.replace("| 1 | `low` | `base` | |", "| 1 | `low` | `bse` | |")
        code, output = self.run_checker({"base/a.h": ""}, layers)
        self.assertEqual(code, 2, output)
        self.assertIn("`low` may include `bse`, which is not a unit", output)


if __name__ == "__main__":
    unittest.main()
