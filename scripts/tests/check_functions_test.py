"""The function-length checker against small trees made for each case."""

import os
import unittest

from source_tree import run_checker

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-functions")


def body(lines):
    """A function body of `lines` lines, braces included."""
    return "{\n" + "    step();\n" * (lines - 2) + "}\n"


class CheckFunctions(unittest.TestCase):
    def test_functions_up_to_the_limit_pass(self):
        files = {
            # 150 lines, from the line that names it to its closing brace.
            "vorn/layout/flex.cpp": "int Flex::run(int a)\n" + body(149),
            # Long code outside the product: tests, the stand-in, benchmarks, fuzz targets, examples.
            "vorn/tests/flex_test.cpp": "void long_test()\n" + body(400),
            "testing/service/area.cpp": "void Area::install()\n" + body(400),
            "bench/flex_bench.cpp": "void bench()\n" + body(400),
            "fuzz/url_fuzz.cpp": 'extern "C" int LLVMFuzzerTestOneInput()\n' + body(400),
            "examples/counter.cpp": "int main()\n" + body(400),
            # Long tables and classes are no functions.
            "theme/palette.cpp": "constexpr Colour table[] = {\n" + "    {1, 2},\n" * 300 + "};\n",
            "ui/menu.h": "struct Menu {\n" + "    int field;\n" * 300 + "};\n",
            "util/space.cpp": "namespace util {\nnamespace {\n" + "int f(int a) { return a; }\n" * 300 + "}\n}\n",
        }
        code, output = run_checker(CHECKER, files)
        self.assertEqual(code, 0, output)

    def test_a_long_function_fails_and_is_named(self):
        cases = {
            "a member, its head on two lines": (
                "vorn/layout/flex.cpp",
                "// about it\nSize<float> FlexAlgorithm<Row>::run(int a,\n                               int b) const\n" + body(150),
                2, "FlexAlgorithm<Row>::run", 152),
            "a constructor with braced initialisers and a default argument of braces": (
                "editor/view.cpp",
                "View::View(Options options = {}) : a_{1}, b_(2)\n" + body(151),
                1, "View::View", 152),
            "a function in a class, in a namespace": (
                "util/url.cpp",
                "namespace util {\nclass Parser {\npublic:\n    std::string_view step()\n    " + body(160) + "};\n}\n",
                4, "step", 161),
            "a template with defaulted parameters": (
                "runtime/task.h",
                "template <typename T, class F = int>\nR with(F&& f)\n" + body(151),
                2, "with", 152),
            "braces in strings, characters and comments do not end it": (
                "document/json_read.cpp",
                "void read()\n{\n    auto a = '}';\n    auto b = \"}}\";\n    // }\n    /* } */\n    auto c = U'}';\n"
                + "    step();\n" * 145 + "}\n",
                1, "read", 153),
        }
        for name, (path, text, line, function, length) in cases.items():
            with self.subTest(name):
                code, output = run_checker(CHECKER, {path: text})
                self.assertEqual(code, 1, output)
                self.assertIn(f"{path}:{line}: {function} is {length} lines", output)

    def test_lambdas_count_towards_the_function_that_holds_them(self):
        text = "void paint()\n{\n    auto f = [] {\n" + "        step();\n" * 150 + "    };\n}\n"
        code, output = run_checker(CHECKER, {"vorn/scene/scene.cpp": text})
        self.assertEqual(code, 1, output)
        self.assertIn("vorn/scene/scene.cpp:1: paint is 155 lines", output)
        self.assertEqual(output.count(" is "), 1, output)


if __name__ == "__main__":
    unittest.main()
