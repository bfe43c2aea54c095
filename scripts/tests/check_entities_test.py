"""The entities checker against small trees made for each case."""

import os
import unittest

from source_tree import run_checker

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-entities")

LAYERS = """
| entity | header | project headers reached at most |
|---|---|---|
| `Panel` | `app/panel.h` | 1 |
| `Board` | `app/board.h` | 2 |
| `Companion` | `app/companion.h` | not yet shaped |

| entity | member | why it is public |
|---|---|---|
| `Board` | `Board::open` | the frame reads it each frame |
"""

SHAPED = """#pragma once
#include "app/small.h"
#include <functional>

namespace app {
struct Outside {
    int not_the_entity = 0;
};

class Panel : public Base<Panel, Menu> {
public:
    Panel(int a, int b) : a_(a), b_{b} {}
    ~Panel();
    int size() const { return a_; }
    [[nodiscard]] std::expected<int, std::string> parse(std::string_view text);
    bool operator==(Panel const&) const = default;
    std::function<void(int)> make() const;
    static constexpr int limit = 4;
    using Id = int;
    enum class Kind : int { A, B };
    struct State;
    friend struct PanelTestView;
    template <typename T>
    void keep(T value);
    auto width() const -> decltype(a_);
    decltype(auto) first(int from, int to = 0);

private:
    int a_;
    int b_{0};
    std::unique_ptr<State> state_;
};
}  // namespace app
"""


class CheckEntities(unittest.TestCase):
    def run_checker(self, files, layers=LAYERS):
        tree = {"docs/layers.md": layers, "app/small.h": "", "app/companion.h": "class Companion {\npublic:\n int x;\n};\n",
                "app/board.h": "class Board {\npublic:\n    bool open = false;\n};\n", "app/panel.h": SHAPED}
        tree.update(files)
        return run_checker(CHECKER, tree)

    def test_shaped_entities_pass(self):
        # Functions of every form, constants, nested types and private state are no public data;
        # a listed exception and an entity not yet shaped pass as they are.
        code, output = self.run_checker({})
        self.assertEqual(code, 0, output)

    def test_public_data_members_fail_and_are_named(self):
        cases = {
            "a field after the functions": (
                SHAPED.replace("    template <typename T>", "    int count = 0;\n    template <typename T>"),
                "app/panel.h:23: Panel has the public data member `count`"),
            "a brace-initialised field": (
                SHAPED.replace("    struct State;", "    Rows rows{px(120)};\n    struct State;"),
                "Panel has the public data member `rows`"),
            "a function object": (
                SHAPED.replace("    struct State;", "    std::function<void(int)> on_change;\n    struct State;"),
                "Panel has the public data member `on_change`"),
            "a public section after the private one": (
                SHAPED.replace("    std::unique_ptr<State> state_;", "    std::unique_ptr<State> state_;\n\npublic:\n    bool sidebar_open = true;"),
                "Panel has the public data member `sidebar_open`"),
            "a bit-field": (
                SHAPED.replace("    struct State;", "    std::uint8_t flags : 3 = 0;\n    struct State;"),
                "Panel has the public data member `flags`"),
            "an aligned field": (
                SHAPED.replace("    struct State;", "    alignas(16) float weights[4];\n    struct State;"),
                "Panel has the public data member `weights`"),
            "a function pointer": (
                SHAPED.replace("    struct State;", "    void (*on_close)(int);\n    struct State;"),
                "Panel has the public data member `on_close`"),
            "a field typed by decltype": (
                SHAPED.replace("    struct State;", "    decltype(limit) copies;\n    struct State;"),
                "Panel has the public data member `copies`"),
            "the second name of a list": (
                SHAPED.replace("    struct State;", "    int low = 0, high;\n    struct State;"),
                "Panel has the public data member `high`"),
            "a struct's members are public at first": (
                SHAPED.replace("class Panel : public Base<Panel, Menu> {\npublic:", "struct Panel : Base<Panel, Menu> {\n    int first;"),
                "Panel has the public data member `first`"),
        }
        for name, (header, message) in cases.items():
            with self.subTest(name):
                code, output = self.run_checker({"app/panel.h": header})
                self.assertEqual(code, 1, output)
                self.assertIn(message, output)

    def test_a_header_over_its_budget_fails(self):
        header = SHAPED.replace('#include "app/small.h"', '#include "app/small.h"\n#include "app/other.h"')
        code, output = self.run_checker({"app/panel.h": header, "app/other.h": ""})
        self.assertEqual(code, 1, output)
        self.assertIn("app/panel.h: reaches 2 project headers, over its budget of 1", output)

    def test_a_shared_header_is_held_to_its_budget(self):
        # A header no entity owns, which every screen includes, has a budget of its own; it may
        # declare public data, since it is not an entity.
        layers = LAYERS + """
| header | project headers reached at most | why |
|---|---|---|
| `kit/window.h` | 1 | every screen includes it |
"""
        tree = {"docs/layers.md": layers, "kit/window.h": '#include "kit/frame.h"\nstruct Window {\n    int open = 0;\n};\n',
                "kit/frame.h": "", "kit/input.h": ""}
        code, output = self.run_checker(tree)
        self.assertEqual(code, 0, output)
        cases = {
            "over its budget": ({"kit/frame.h": '#include "kit/input.h"\n'},
                                "kit/window.h: reaches 2 project headers, over its budget of 1"),
            "gone": ({"docs/layers.md": layers.replace("`kit/window.h`", "`kit/gone.h`")},
                     "kit/gone.h: no such header, for its budget in"),
        }
        for name, (files, message) in cases.items():
            with self.subTest(name):
                code, output = self.run_checker({**tree, **files})
                self.assertEqual(code, 1, output)
                self.assertIn(message, output)
        code, output = self.run_checker({**tree, "docs/layers.md": layers.replace("| every screen includes it |", "| |")})
        self.assertEqual(code, 2, output)
        self.assertIn("the budget of kit/window.h gives no reason", output)

    def test_the_table_must_name_what_exists(self):
        cases = {
            "a header gone": ({"docs/layers.md": LAYERS.replace("`app/board.h`", "`app/gone.h`")},
                              "app/gone.h: no such header, for the entity Board"),
            "a class renamed": ({"app/companion.h": "class Helper {};\n"}, "app/companion.h: declares no class Companion"),
            "an exception kept after its member went private": (
                {"app/board.h": "class Board {\n    bool open = false;\n};\n"},
                "the exception Board::open names no public data member"),
        }
        for name, (files, message) in cases.items():
            with self.subTest(name):
                code, output = self.run_checker(files)
                self.assertEqual(code, 1, output)
                self.assertIn(message, output)

    def test_the_files_of_an_entity_given_a_host_never_reach_its_owner(self):
        layers = LAYERS + """
| entity | its state header | header its files never reach |
|---|---|---|
| `Panel` | `app/panel/state.h` | `app/owner.h` |
"""
        tree = {"app/panel/state.h": '#include "app/panel.h"\n', "app/owner.h": "", "app/owner_part.h": '#include "app/owner.h"\n',
                # The owner's own half of the entity and the entity's tests may include the owner.
                "app/panel/owner_side.cpp": '#include "app/owner.h"\n',
                "app/panel/tests/panel_test.cpp": '#include "app/panel/state.h"\n#include "app/owner.h"\n',
                "app/panel/panel.cpp": '#include "app/panel/state.h"\n'}
        code, output = self.run_checker({"docs/layers.md": layers, **tree})
        self.assertEqual(code, 0, output)
        cases = {
            "directly": '#include "app/panel/state.h"\n#include "app/owner.h"\n',
            "through another header": '#include "app/panel/state.h"\n#include "app/owner_part.h"\n',
        }
        for name, text in cases.items():
            with self.subTest(name):
                code, output = self.run_checker({"docs/layers.md": layers, **tree, "app/panel/panel.cpp": text})
                self.assertEqual(code, 1, output)
                self.assertEqual(output.strip(), "app/panel/panel.cpp: a file of Panel (it includes app/panel/state.h) reaches app/owner.h")
        code, output = self.run_checker({"docs/layers.md": layers.replace("`Panel` | `app/panel/state.h`", "`Gone` | `app/panel/state.h`"), **tree})
        self.assertEqual(code, 2, output)
        self.assertIn("a row names `Gone`, which is not an entity", output)

    def test_the_parts_of_a_state_stay_in_the_entity_folder(self):
        layers = LAYERS + """
| entity | part | its header | project headers reached at most |
|---|---|---|---|
| `Panel` | `rows::Rows` | `app/rows.h` | 1 |
| `Board` | `Board::State` | `app/board/state.h` | not yet split |
"""
        part = '#pragma once\n#include "app/small.h"\nnamespace app::rows {\nclass Rows {\npublic:\n    int count() const;\n\nprivate:\n    int count_ = 0;\n};\n}\n'
        tree = {"docs/layers.md": layers, "app/rows.h": part, "app/board/state.h": "struct State {\n    int open = 0;\n};\n",
                # The entity's files, its tests among them, and a state not yet split kept in its folder.
                "app/panel.cpp": '#include "app/rows.h"\n', "app/tests/panel_test.cpp": '#include "app/rows.h"\n',
                "app/board/board.cpp": '#include "app/board/state.h"\n'}
        code, output = self.run_checker(tree)
        self.assertEqual(code, 0, output)
        cases = {
            "a file of another folder": ({"shell/frame.cpp": '#include "app/rows.h"\n'},
                                         "shell/frame.cpp: includes app/rows.h, which only the files of app/ may include"),
            "a test of another folder": ({"shell/tests/frame_test.cpp": '#include "app/rows.h"\n'},
                                         "shell/tests/frame_test.cpp: includes app/rows.h, which only the files of app/ may include"),
            "a state not yet split": ({"shell/frame.cpp": '#include "app/board/state.h"\n'},
                                      "shell/frame.cpp: includes app/board/state.h, which only the files of app/ may include"),
            "a part with public data": ({"app/rows.h": part.replace("public:\n", "public:\n    int shown = 0;\n")},
                                        "rows::Rows, a part of Panel, has the public data member `shown`"),
            "a part over its budget": ({"app/rows.h": part.replace('#include "app/small.h"', '#include "app/small.h"\n#include "app/other.h"'),
                                        "app/other.h": ""},
                                       "app/rows.h: reaches 2 project headers, over its budget of 1"),
            "a part renamed": ({"app/rows.h": part.replace("class Rows", "class Lines")}, "app/rows.h: declares no class rows::Rows, a part of Panel"),
            "a part's header gone": ({"docs/layers.md": layers.replace("`app/rows.h`", "`app/gone.h`")},
                                     "app/gone.h: no such header, for the part rows::Rows of Panel"),
        }
        for name, (files, message) in cases.items():
            with self.subTest(name):
                code, output = self.run_checker({**tree, **files})
                self.assertEqual(code, 1, output)
                self.assertIn(message, output)

    def test_an_exception_without_a_reason_is_refused(self):
        layers = LAYERS.replace("| the frame reads it each frame |", "| |")
        code, output = self.run_checker({}, layers)
        self.assertEqual(code, 2, output)
        self.assertIn("the exception Board::open gives no reason", output)


if __name__ == "__main__":
    unittest.main()
