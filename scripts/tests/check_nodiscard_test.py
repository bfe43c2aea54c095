"""The nodiscard checker against small trees made for each case."""

import os
import subprocess
import sys
import tempfile
import unittest

from source_tree import write_tree

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-nodiscard")

ALIASES = """#pragma once
#include <expected>
namespace lib {
template <typename T>
using LibResult = std::expected<T, int>;
using Counted = LibResult<int>;
}
"""


class CheckNodiscard(unittest.TestCase):
    def run_checker(self, files, fix=False):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            command = [sys.executable, CHECKER, "--root", root] + (["--fix"] if fix else [])
            result = subprocess.run(command, capture_output=True, text=True)
            written = {}
            for path in files:
                with open(os.path.join(root, path)) as file:
                    written[path] = file.read()
            return result.returncode, result.stdout + result.stderr, written

    def test_declarations_that_can_drop_a_failure_are_named(self):
        cases = {
            "spelled out": ({"a/a.h": "std::expected<int, E> parse(Text text);\n"}, "a/a.h:1: parse"),
            "a member": ({"a/a.h": "class A {\npublic:\n    static std::expected<A, E> open(int);\n};\n"},
                         "a/a.h:3: open"),
            "a template": ({"a/a.h": "template <typename T>\nstd::expected<T, E> read(Node const&);\n"},
                           "a/a.h:2: read"),
            "through an alias": ({"lib/r.h": ALIASES, "a/a.h": '#include "lib/r.h"\nlib::LibResult<void> save();\n'},
                                 "a/a.h:2: save"),
            "through an alias of an alias": ({"lib/r.h": ALIASES, "a/a.h": '#include "lib/r.h"\nCounted count();\n'},
                                             "a/a.h:2: count"),
            "a source's own helper": ({"a/a.cpp": "namespace {\nstd::expected<int, E> helper() { return 1; }\n}\n"},
                                      "a/a.cpp:2: helper"),
            "a static helper": ({"a/a.cpp": "static std::expected<int, E> helper() { return 1; }\n"},
                                "a/a.cpp:1: helper"),
        }
        for name, (files, named) in cases.items():
            with self.subTest(name):
                code, output, _ = self.run_checker(files)
                self.assertEqual(code, 1, output)
                self.assertIn(named, output)

    def test_what_cannot_drop_a_failure_passes(self):
        cases = {
            "with the attribute": {"a/a.h": "[[nodiscard]] std::expected<int, E> parse(Text text);\n"},
            "a template with it": {"a/a.h": "template <typename T>\n[[nodiscard]] std::expected<T, E> read();\n"},
            "a member, not a function": {"a/a.h": "struct A {\n    std::expected<int, E> value;\n};\n"},
            "a friend (its namespace declaration carries it)": {
                "a/a.h": "class A {\n    friend std::expected<A, E> parse(Text);\n};\n"},
            "an out-of-line definition": {"a/a.h": "template <typename T>\nstd::expected<T, E> A<T>::read() {}\n"},
            "a header's function defined in its source": {
                "a/a.cpp": "namespace a {\nstd::expected<int, E> parse(Text) { return 1; }\n}\n"},
            "a local variable": {"a/a.h": "inline int f() {\n    std::expected<int, E> read(g());\n    return 0;\n}\n"},
            "in a comment or a string": {"a/a.h": '// std::expected<int, E> parse();\nchar const* s = "std::expected<int, E> f();";\n'},
            "an alias it cannot see": {"lib/r.h": ALIASES, "a/a.h": "LibResult<void> save();\n"},
            "util's own result": {"a/a.h": "util::Result<int> parse();\n"},
            "a task": {"a/a.h": "Task<std::expected<int, E>> fetch();\n"},
            "a reference": {"a/a.h": "std::expected<int, E> const& last();\n"},
        }
        for name, files in cases.items():
            with self.subTest(name):
                code, output, _ = self.run_checker(files)
                self.assertEqual(code, 0, output)

    def test_fix_writes_the_attribute_where_it_belongs(self):
        files = {"a/a.h": "template <typename T>\nstd::expected<T, E> read();\nclass A {\npublic:\n"
                          "    static std::expected<A, E> open(int);\n};\n"}
        code, output, written = self.run_checker(files, fix=True)
        self.assertEqual(code, 0, output)
        self.assertEqual(written["a/a.h"], "template <typename T>\n[[nodiscard]] std::expected<T, E> read();\n"
                                           "class A {\npublic:\n    [[nodiscard]] static std::expected<A, E> open(int);\n};\n")
        code, output, _ = self.run_checker(written)
        self.assertEqual(code, 0, output)


if __name__ == "__main__":
    unittest.main()
