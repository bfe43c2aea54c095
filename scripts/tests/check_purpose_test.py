"""The purpose checker against small trees made for each case."""

import os
import unittest

from source_tree import run_checker

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-purpose")

PURPOSE = "// The gate's admission of a pass and the cookie it lends.\n"
CODE = "namespace access {\nvoid admit() {}\n}\n"


class CheckPurpose(unittest.TestCase):
    def test_files_that_say_what_they_implement_pass(self):
        files = {
            "access/gate.cpp": PURPOSE + "\n#include \"access/gate.h\"\n\n" + CODE,
            "access/keeper.cpp": '#include "access/keeper.h"\n\n' + PURPOSE + "\n" + CODE,
            "access/pass.cpp": "/* The pass's lapse read from its claims. */\n" + CODE,
            "access/tests/gate_test.cpp": "// The gate's renewals and lapse signal.\n#include <gtest/gtest.h>\n",
            "access/gate.h": "#pragma once\nnamespace access {}\n",
            "build/release/unity/unity_0.cpp": '#include "/work/access/gate.cpp"\n',
        }
        code, output = run_checker(CHECKER, files)
        self.assertEqual(code, 0, output)

    def test_a_file_without_a_purpose_fails_and_is_named(self):
        includes = "".join(f'#include "access/part_{n}.h"\n' for n in range(12))
        cases = {
            "code first": ('#include "access/gate.h"\n\n' + CODE, "opens with code at line 3"),
            "a comment only after the code": (CODE + PURPOSE, "opens with code at line 1"),
            "a comment past the first lines": (includes + "\n" + PURPOSE + CODE, "starts at line 14"),
            "a separator in its place": ("// ----\n" + CODE, "says too little"),
            "a directive in its place": ("// NOLINT\n" + CODE, "says too little"),
            "nothing at all": ("\n", "holds no code and no comment"),
        }
        for name, (text, why) in cases.items():
            with self.subTest(name):
                code, output = run_checker(CHECKER, {"access/gate.cpp": text, "access/pass.cpp": PURPOSE + CODE})
                self.assertEqual(code, 1, output)
                self.assertIn(f"access/gate.cpp: ", output)
                self.assertIn(why, output)
                self.assertNotIn("access/pass.cpp", output)


if __name__ == "__main__":
    unittest.main()
