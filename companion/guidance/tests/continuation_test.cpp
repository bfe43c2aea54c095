// The Caret recipe's label normalising, by which a guidance's variant finds its continuation.

#include <gtest/gtest.h>

#include "companion/guidance/demonstration/recipes/continuation.h"

namespace workspace::vael::guidance::demonstration::recipes::caret {
namespace {

TEST(CaretLabelTest, LettersStayLowerCasedAndEachRunOfOthersIsOneUnderscore)
{
    struct Case {
        std::string_view label;
        std::string_view named;
    };
    Case const cases[] = {
        {"Continue scene", "continue_scene"},
        {"CONTINUE Scene", "continue_scene"},
        {"Continue  scene", "continue_scene"},
        {"Continue-scene", "continue_scene"},
        {"Continue scene.", "continue_scene"},
        {"Continue scene 2", "continue_scene"},
        {"  Start dialogue!", "start_dialogue"},
        {"Scene2go", "scene_go"},
        // A non-ASCII letter is a separator too, whole, however many bytes it takes.
        {"Caf\u00e9 scene", "caf_scene"},
        {"\u00c9t\u00e9", "t"},
        {"", ""},
        {"123 \u2026 !", ""},
        {std::string_view("a\0b", 3), "a_b"},
        {"\xff\xfe" "a", "a"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(normalised(c.label), c.named) << c.label;
    }
}

}  // namespace
}  // namespace workspace::vael::guidance::demonstration::recipes::caret
