// The companion's appearance changes: named choices, and steps that stop at the lists' ends.

#include <gtest/gtest.h>

#include "workspace/vael/commands/appearance.h"

namespace workspace::vael::appearance {
namespace {

namespace command = api::vael::command;

TEST(VaelAppearance, ChangesTakeNamedChoicesAndStopAtTheEnds)
{
    struct Case {
        char const* name;
        // Sizes and heights are positions in the lists of choices, not pixels or ratios: size 0 is
        // 12 and 6 is 28, height 0 is 1.2 and 3 is 1.8.
        std::uint8_t size, height;
        command::AppearanceChange change;
        std::uint8_t size_after, height_after;
        std::uint8_t font_after;
    };
    // A step moves one position and stays put at an end: larger takes 4 to 5 but leaves 6 at 6. A
    // named size ignores where it started, so s14 takes 4 straight to 1. An empty change returns
    // what it was given.
    Case const cases[] = {
        {"larger", 4, 1, {std::nullopt, command::FontSizeChange::larger, std::nullopt, std::nullopt}, 5, 1, 0},
        {"larger at 28", 6, 1, {std::nullopt, command::FontSizeChange::larger, std::nullopt, std::nullopt}, 6, 1, 0},
        {"smaller at 12", 0, 1, {std::nullopt, command::FontSizeChange::smaller, std::nullopt, std::nullopt}, 0, 1, 0},
        {"named size", 4, 1, {std::nullopt, command::FontSizeChange::s14, std::nullopt, std::nullopt}, 1, 1, 0},
        {"tighter at 1.2", 4, 0, {std::nullopt, std::nullopt, command::LineHeightChange::tighter, std::nullopt}, 4, 0, 0},
        {"looser at 1.8", 4, 3, {std::nullopt, std::nullopt, command::LineHeightChange::looser, std::nullopt}, 4, 3, 0},
        {"serif", 4, 1, {command::EditorFont::serif, std::nullopt, std::nullopt, std::nullopt}, 4, 1, 3},
        {"nothing asked", 2, 2, {}, 2, 2, 0},
    };
    for (auto const& c : cases) {
        editor::appearance::Appearance before;
        before.text_size = c.size;
        before.line_height = c.height;
        auto const after = changed(before, c.change);
        EXPECT_EQ(after.text_size, c.size_after) << c.name;
        EXPECT_EQ(after.line_height, c.height_after) << c.name;
        EXPECT_EQ(after.font, c.font_after) << c.name;
        // No case asks for another width, so it must come through every change as it was.
        EXPECT_EQ(after.text_width, before.text_width) << c.name;
    }
    // The way back, from positions to names: font 3 is reported as serif, size 6 as "28" and
    // height 3 as "1.8".
    auto const reported = shown(editor::appearance::Appearance{3, 6, 3, 0, 1, true}, false);
    EXPECT_EQ(reported.font, command::EditorFont::serif);
    EXPECT_EQ(reported.font_size, "28");
    EXPECT_EQ(reported.line_height, "1.8");
}

}  // namespace
}  // namespace workspace::vael::appearance
