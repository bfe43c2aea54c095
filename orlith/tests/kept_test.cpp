// The kept settings read from an empty, an unreadable and a written table.

#include <gtest/gtest.h>

#include "orlith/kept.h"

namespace orlith {
namespace {

TEST(KeptSettings, AnEmptyTableGivesEveryDefault)
{
    // A table that was read and holds no rows is not the same as `std::nullopt`, the unreadable
    // table of the next test: here the zoom and the appearance are present and hold their
    // defaults.
    Kept const kept = read_kept(storage::Settings{}, std::nullopt);
    EXPECT_EQ(kept.zoom, default_zoom_index);
    EXPECT_EQ(kept.appearance, PageAppearance{});
    EXPECT_FALSE(kept.translucent_sidebar);
    EXPECT_EQ(kept.theme, theme::ThemePreference::System);
    EXPECT_FALSE(kept.placement);
}

TEST(KeptSettings, AnUnreadableTableKeepsNoZoomAndNoAppearanceButThePlacement)
{
    // The placement comes in as an argument of its own and not through the table, so it has to
    // come out unchanged even when there is no table to read.
    storage::WindowPlacement placement{std::nullopt, storage::WindowMode::Windowed, 10, 20, 1280, 900};
    Kept const kept = read_kept(std::nullopt, placement);
    EXPECT_FALSE(kept.zoom);
    EXPECT_FALSE(kept.appearance);
    EXPECT_EQ(kept.placement, placement);
}

TEST(KeptSettings, ZoomTextsMatchOnlyAsTheLevelsAreWritten)
{
    struct Case {
        char const* text;
        std::size_t index;
    };
    // The match is on text and not on the number. "2" gives index 10, but "2.0" is no written
    // level and falls back to the default, 5. "1" and "1.0" both give 5, so those two cases cannot
    // tell a match from the fallback.
    for (auto [text, index] : {Case{"0.5", 0}, Case{"0.67", 1}, Case{"1", 5}, Case{"1.0", 5}, Case{"1.1", 6},
                               Case{"1.5", 8}, Case{"2", 10}, Case{"2.0", 5}, Case{"", 5}, Case{" 2", 5}, Case{"3", 5}}) {
        EXPECT_EQ(read_kept(storage::Settings{{"desktop:zoom", text}}, std::nullopt).zoom, index) << '"' << text << '"';
    }
}

TEST(KeptSettings, ValuesAreComparedExactly)
{
    // Valid and invalid values are mixed in one table, to show that a refused value falls back by
    // itself. "Center", "yes" and "22" give the defaults, while "1.6", "wide", "serif" and "dark"
    // beside them are kept.
    Kept const kept = read_kept(storage::Settings{{"settings:textAlign", "Center"},
                                                  {"settings:showWordCount", "yes"},
                                                  {"settings:fontSize", "22"},
                                                  {"settings:lineHeight", "1.6"},
                                                  {"settings:textWidth", "wide"},
                                                  {"settings:font", "serif"},
                                                  {"desktop:translucent-sidebar", "true"},
                                                  {"theme", "dark"}},
                                std::nullopt);
    // The appearance is optional, so it has to be known to exist before the checks below look into
    // it.
    ASSERT_TRUE(kept.appearance);
    EXPECT_EQ(kept.appearance->text_align, "left");
    EXPECT_FALSE(kept.appearance->show_word_count);
    EXPECT_EQ(kept.appearance->text_size, "20");
    EXPECT_EQ(kept.appearance->line_height, "1.6");
    EXPECT_EQ(kept.appearance->text_width, "wide");
    EXPECT_EQ(kept.appearance->font, document::FontClass::Serif);
    EXPECT_FALSE(kept.translucent_sidebar) << "only \"on\" turns the sidebar translucent";
    EXPECT_EQ(kept.theme, theme::ThemePreference::Dark);
    EXPECT_TRUE(read_kept(storage::Settings{{"desktop:translucent-sidebar", "on"}}, std::nullopt).translucent_sidebar);
}

}  // namespace
}  // namespace orlith
