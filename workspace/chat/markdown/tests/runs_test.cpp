// The runs an answer's inline content is drawn with: one per stretch between span boundaries,
// each span that covers it applied in the order the spans closed.

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "vorn/application/test_app_context.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "workspace/chat/markdown/blocks.h"
#include "workspace/chat/markdown/colours.h"
#include "workspace/chat/markdown/runs.h"

namespace workspace::chat::markdown {
namespace {

// Reads a one-paragraph Markdown text and checks the length, font, colour and decorations of the
// runs made from it. The fixture installs a theme whose three faces have distinct family names, so
// a run's font shows which face was chosen. Its helper reads the text and builds the runs with
// that theme, in a fixed body style and text colour.
vorn::Font face(char const* family) { return vorn::Font{util::SharedString(std::string_view(family)), {}, std::nullopt, 400.0f, vorn::FontStyle::Normal}; }

struct Runs : ::testing::Test {
    vorn::TestAppContext cx{std::make_shared<vorn::testing::FakeTextPlatform>()};
    theme::Palette const palette = theme::Palette::light();
    theme::TypeStyle const body{1.0f, 400.0f, 1.5f, -0.008f, theme::Face::Sans};

    Runs()
    {
        // Needed before the first call of of(), because the overload used there takes faces and
        // palette from the application.
        cx.update([](vorn::App& app) {
            app.set_global(theme::Theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces{face("Sans"), face("Serif"), face("Mono")}});
        });
    }
    ~Runs() override { cx.release_app(); }

    std::vector<vorn::TextRun> of(char const* markdown, std::optional<Range> hovered = std::nullopt)
    {
        auto const blocks = blocks::read(markdown, false);
        // Refers into `blocks`, which must outlive it. The text has to begin with a paragraph:
        // std::get throws for another kind of block.
        auto const& content = std::get<block::Paragraph>(blocks.at(0).value).content;
        vorn::Hsla const colour = palette.*colours::text;
        return cx.update([&](vorn::App& app) { return runs::runs(content, body, colour, hovered, app); });
    }
};

TEST_F(Runs, StrongEmphasisAndCodeChangeTheFontOfTheirStretchOnly)
{
    // The text becomes "a bold it code z" with strong over 2-6, emphasis over 7-14 and code over
    // 10-14. Cutting at 2, 6, 7, 10 and 14 gives six runs.
    auto const runs = of("a **bold** *it `code`* z");
    // "a ", "bold", " ", "it ", "code", " z"
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].len, 2u);
    EXPECT_EQ(runs[1].len, 4u);
    EXPECT_EQ(runs[1].font.weight, 500.0f);
    EXPECT_EQ(runs[2].font, face("Sans"));
    EXPECT_EQ(runs[3].font.style, vorn::FontStyle::Italic);
    EXPECT_FALSE(runs[3].background_color);
    EXPECT_EQ(runs[4].font.family, util::SharedString(std::string_view("Mono")));
    // The code span changes the family but keeps the italics of the emphasis around it.
    EXPECT_EQ(runs[4].font.style, vorn::FontStyle::Italic);
    EXPECT_EQ(runs[4].background_color, palette.*colours::surface_raised);
    EXPECT_EQ(runs[5].font, face("Sans"));
    for (auto const& run : runs) {
        EXPECT_EQ(run.letter_spacing, -0.008f);
    }
}

TEST_F(Runs, TheEnclosingSpanDecidesTheColourAndBothDecorationsStay)
{
    vorn::Hsla const faint = palette.*colours::text_faint;
    vorn::Hsla const link = palette.*colours::link;
    // Both spans cover the same "x". The inner link closes first and is applied first, so the
    // strike applied after it sets the text colour, while the underline keeps the link's colour.
    auto const struck_link = of("~~[x](http://e.com)~~");
    ASSERT_EQ(struck_link.size(), 1u);
    EXPECT_EQ(struck_link[0].color, faint);
    EXPECT_EQ(struck_link[0].underline, (vorn::UnderlineStyle{vorn::px(1), link, false}));
    EXPECT_EQ(struck_link[0].strikethrough, (vorn::StrikethroughStyle{vorn::px(1), faint}));

    auto const linked_strike = of("[~~x~~](http://e.com)");
    ASSERT_EQ(linked_strike.size(), 1u);
    EXPECT_EQ(linked_strike[0].color, link);
    EXPECT_TRUE(linked_strike[0].underline && linked_strike[0].strikethrough);
}

TEST_F(Runs, OnlyTheHoveredLinkTakesTheHoverColour)
{
    // The text is "one and two", so the second link covers bytes 8 to 11 and the middle run is "
    // and ".
    auto const runs = of("[one](http://a) and [two](http://b)", Range{8, 11});
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].color, palette.*colours::link);
    EXPECT_EQ(runs[2].color, palette.*colours::link_hover);
    EXPECT_EQ(runs[2].underline->color, palette.*colours::link_hover);
    // A range that is no link's exactly changes nothing.
    EXPECT_EQ(of("[one](http://a)", Range{0, 2})[0].color, palette.*colours::link);
}

}  // namespace
}  // namespace workspace::chat::markdown
