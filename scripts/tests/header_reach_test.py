"""The header counter against a small tree made for it."""

import os
import subprocess
import sys
import tempfile
import unittest

from source_tree import write_tree

COUNTER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "header-reach")

# top.h reaches mid.h, then deep/leaf.h from the root, and deep/near.h beside leaf.h; mid.h
# includes top.h back. The system header and the include of no file here do not count.
TREE = {
    "top.h": '#pragma once\n#include <vector>\n#include "mid.h"\n#include "gone.h"\n',
    "mid.h": '#pragma once\n#include "top.h"\n#include "deep/leaf.h"\nint mid;\n',
    "deep/leaf.h": '#pragma once\n#include "near.h"\n',
    "deep/near.h": "#pragma once\nint near;\nint nearer;",
    "near.h": "#pragma once\n" * 50,
    "use.cpp": '#include "deep/near.h"\n#include "deep/near.h"\n',
}


class HeaderReach(unittest.TestCase):
    def test_counts_each_reached_header_once_with_its_lines(self):
        cases = {
            "through a cycle, beside before the root": ("top.h", "top.h: 3 headers, 9 lines"),
            "the file itself left out": ("deep/near.h", "deep/near.h: 0 headers, 0 lines"),
            "an include written twice": ("use.cpp", "use.cpp: 1 headers, 3 lines"),
        }
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, TREE)
            for name, (file, expected) in cases.items():
                with self.subTest(name):
                    result = subprocess.run([sys.executable, COUNTER, "--root", root, os.path.join(root, file)],
                                            capture_output=True, text=True)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(result.stdout.strip(), expected)

    def test_a_missing_file_fails(self):
        result = subprocess.run([sys.executable, COUNTER, "no/such.h"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("no file no/such.h", result.stderr)


if __name__ == "__main__":
    unittest.main()
