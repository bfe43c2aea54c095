"""The JSON checker against small trees made for each case."""

import os
import unittest

from source_tree import run_checker

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-json")


class CheckJson(unittest.TestCase):
    def test_nlohmann_outside_the_product_passes(self):
        files = {
            "api/tests/body_test.cpp": "#include <nlohmann/json.hpp>\n",
            "computer/driver/tests/x11/desktop_test.cpp": "#include <nlohmann/json.hpp>\n",
            "testing/service/frames.cpp": '#include "nlohmann/json.hpp"\n',
            "fuzz/a_fuzz.cpp": "#include <nlohmann/json.hpp>\n",
            "bench/a_bench.cpp": "#include <nlohmann/json.hpp>\n",
            "examples/a.cpp": "#include <nlohmann/json.hpp>\n",
            "api/body.cpp": '#include "util/json_writer.h"\n// not <nlohmann/json.hpp>\n',
        }
        code, output = run_checker(CHECKER, files)
        self.assertEqual(code, 0, output)

    def test_a_product_include_fails_and_is_named(self):
        cases = {
            "the whole library": ("api/body.cpp", "#include <nlohmann/json.hpp>\n"),
            "its declarations only": ("vorn/input/action.h", "#pragma once\n#  include <nlohmann/json_fwd.hpp>\n"),
            "by quotes": ("computer/driver/rpc.cpp", '#include "nlohmann/json.hpp"\n'),
            "a folder named like one outside the product": ("workspace/bench/x.cpp", "#include <nlohmann/json.hpp>\n"),
        }
        for name, (path, text) in cases.items():
            with self.subTest(name):
                code, output = run_checker(CHECKER, {path: text})
                self.assertEqual(code, 1, output)
                self.assertIn(f"{path}:{text.count(chr(10))}: includes nlohmann/", output)

    def test_a_second_writer_class_fails_and_util_s_own_passes(self):
        util_writer = "#pragma once\nnamespace util::json {\n\nclass Writer {\n};\n}\n"
        cases = {
            "a writer beside util's": ("document/json_writer.h", "namespace document::json {\nclass Writer {\n};\n}\n", 1),
            "a struct named for one": ("api/json/body.h", "namespace api::json {\nstruct BodyWriter : Base {\n};\n}\n", 1),
            "a writer of another form": ("document/html.h", "namespace document::html {\nclass Writer {\n};\n}\n", 0),
            "a declaration only": ("api/json/writer.h", "namespace api::json {\nclass Writer;\n}\n", 0),
            "a test's own": ("document/tests/w_test.cpp", "namespace document::json {\nclass Writer {\n};\n}\n", 0),
        }
        for name, (path, text, code_wanted) in cases.items():
            with self.subTest(name):
                code, output = run_checker(CHECKER, {"util/json_writer.h": util_writer, path: text})
                self.assertEqual(code, code_wanted, output)
                if code_wanted:
                    self.assertIn(f"{path}:2: defines ", output)


    def test_a_key_by_hand_beside_a_field_table_fails(self):
        table = "template <>\nstruct Schema<Frame> {\n};\n"
        cases = {
            "a literal key beside a table": ("realtime/frame.cpp", table + 'w.key("type").string(t);\n', 1),
            "spaced and escaped": ("api/body.cpp", table + 'w.begin_object().key( "a\\"b").null();\n', 1),
            "a map's own keys beside a table": ("api/canvas.cpp", table + "w.key(key).raw(value);\n", 0),
            "a literal key with no table": ("computer/driver/tool_list.cpp", 'w.key("properties").begin_object();\n', 0),
            "a test's own": ("api/tests/body_test.cpp", table + 'w.key("type");\n', 0),
        }
        for name, (path, text, code_wanted) in cases.items():
            with self.subTest(name):
                code, output = run_checker(CHECKER, {path: text})
                self.assertEqual(code, code_wanted, output)
                if code_wanted:
                    self.assertIn(f"{path}:4: writes the key ", output)

if __name__ == "__main__":
    unittest.main()
