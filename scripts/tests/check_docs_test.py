"""The docs checker against small trees made for each case."""

import os
import unittest

from source_tree import run_checker

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-docs")

TREE = {
    "vorn/window/window.h": "class Window {\npublic:\n    void dispatch_event();\n};\n#define ORLITH_TRY(x) x\n",
    "vorn/window/window.cpp": "",
    "vorn/layout/flexbox.cpp": "template <typename T> class Task {};\n",
    "scripts/test": "#!/bin/sh\n",
}


MAP = {"docs/map.md": "# Map\n\n## The system's own words\n\n```\n# not a heading\n```\n"}


class CheckDocs(unittest.TestCase):
    def run_checker(self, pages):
        return run_checker(CHECKER, {**TREE, **pages})

    def test_quotes_of_what_exists_pass(self):
        cases = {
            "a file": "`vorn/window/window.h`",
            "a folder": "`vorn/window/`",
            "from the page's folder": "`window/window.h`",
            "a source without its ending": "`vorn/window/window`",
            "a bare file name anywhere": "`flexbox.cpp`",
            "a command line": "`scripts/test -L document`",
            "a path cut at its placeholder": "`vorn/window/<name>.h`, `vorn/*/tests/`",
            "a qualified name": "`Window::dispatch_event`",
            "a macro, a template, a call": "`ORLITH_TRY`, `Task<T>`, `dispatch_event()`",
            "prose in backticks": '`"windowed"`, `ctrl-s`, `co_await receiver.recv()`, `2.0`',
            "a link": "[the window](window/window.h)",
            "a fenced block": "```\nmissing/path.h Missing::name\n```",
            "a path on the machine, not in the tree": "`~/.local/share/orlith`, `/usr/bin/python3`",
            "an anchor of a heading of another page": "[the words](../docs/map.md#the-systems-own-words)",
            "an anchor of a heading of its own page": "[below](#where-to-change-what)\n\n## Where to change what",
        }
        for name, text in cases.items():
            with self.subTest(name):
                code, output = self.run_checker({"vorn/README.md": f"# vorn\n\n{text}\n", **MAP})
                self.assertEqual(code, 0, output)

    def test_quotes_of_what_is_gone_fail_and_are_named(self):
        cases = {
            "a file": ("`vorn/window/key_router.h`", "vorn/README.md:3: `vorn/window/key_router.h`"),
            "a folder": ("`vorn/gestures/`", "`vorn/gestures/` names a path"),
            "a command": ("`scripts/check-all --fast`", "`scripts/check-all --fast` names a path"),
            "a bare file name": ("`grid_algorithm.cpp`", "`grid_algorithm.cpp` names a path"),
            "a member renamed": ("`Window::routed_key`", "`Window::routed_key` names nothing"),
            "a class renamed": ("`KeyRouter::dispatch_event`", "`KeyRouter::dispatch_event` names nothing"),
            "a link": ("[the router](window/router.h)", "the link to window/router.h leads nowhere"),
        }
        for name, (text, named) in cases.items():
            with self.subTest(name):
                code, output = self.run_checker({"vorn/README.md": f"# vorn\n\n{text}\n"})
                self.assertEqual(code, 1, output)
                self.assertIn(named, output)

    def test_docs_pages_and_readmes_at_any_depth_are_read_and_other_markdown_is_not(self):
        read = {
            "a docs page": ("docs/map.md", "`Gone::name`", "docs/map.md:1:"),
            "a nested README's missing path": ("vorn/window/README.md", "`vorn/window/key_router.h`",
                                               "vorn/window/README.md:1: `vorn/window/key_router.h`"),
            "a nested README's missing file": ("vorn/window/README.md", "`router.cpp`",
                                                           "vorn/window/README.md:1: `router.cpp`"),
            "a nested README's link": ("vorn/layout/README.md", "[the grid](grid.h)",
                                       "the link to grid.h leads nowhere"),
        }
        for name, (page, text, named) in read.items():
            with self.subTest(name):
                code, output = self.run_checker({page: f"{text}\n"})
                self.assertEqual(code, 1, output)
                self.assertIn(named, output)
        with self.subTest("a nested README quoting its own folder's files"):
            code, output = self.run_checker({"vorn/window/README.md": "`window.h`, [the window](window.cpp)\n"})
            self.assertEqual(code, 0, output)
        with self.subTest("other markdown"):
            code, output = self.run_checker({"vorn/window/NOTES.md": "`Gone::name`\n"})
            self.assertEqual(code, 0, output)

    def test_an_anchor_that_names_no_heading_fails(self):
        cases = {
            "a section moved away": "[the words](docs/map.md#words)",
            "a heading only inside a fence": "[not one](docs/map.md#not-a-heading)",
            "its own page": "[below](#gone)",
        }
        for name, text in cases.items():
            with self.subTest(name):
                code, output = self.run_checker({"README.md": f"# Root\n\n{text}\n", **MAP})
                self.assertEqual(code, 1, output)
                self.assertIn("README.md:3: the link to", output)
                self.assertIn("names no heading there", output)

    def test_the_root_readme_is_read(self):
        code, output = self.run_checker({"README.md": "# Root\n\n`vorn/window/key_router.h`\n"})
        self.assertEqual(code, 1, output)
        self.assertIn("README.md:3: `vorn/window/key_router.h`", output)

    def test_a_name_only_the_docs_spell_does_not_count(self):
        code, output = self.run_checker({"docs/a.md": "`Invented::thing`\n", "docs/b.md": "`Invented::thing`\n"})
        self.assertEqual(code, 1, output)


if __name__ == "__main__":
    unittest.main()
