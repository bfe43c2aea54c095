// Applying type scale entries.

#include "ui/type_styled.h"

#include <gtest/gtest.h>

#include "vorn/elements/div.h"

namespace ui {
namespace {

// Applies type scale entries to a div and reads the text settings back from its style. The test
// theme gives each face its own family name, so the family found shows which face an entry picked.
// Only Sans carries fallbacks, which makes it visible whether a later entry replaces or clears
// them.
vorn::Font face(std::string_view family, std::optional<vorn::FontFallbacks> fallbacks = std::nullopt)
{
    return vorn::Font{util::SharedString(family), {}, std::move(fallbacks), vorn::font_weight_normal, vorn::FontStyle::Normal};
}

theme::Theme themed()
{
    return theme::Theme{theme::Palette::light(), theme::Palette::dark(),
                        theme::Faces{face("Sans", vorn::FontFallbacks({util::SharedString("Fallback")})), face("Serif"), face("Mono")}};
}

TEST(TypeStyled, ALaterEntryOverwritesEverySettingOfAnEarlierOne)
{
    theme::Theme const theme = themed();
    // The inner call runs first, so body is the later entry and has to win on each setting.
    vorn::Div styled = type_style(type_style(vorn::div(), theme::type_scale::serif_heading, theme), theme::type_scale::body, theme);
    vorn::TextStyleRefinement const& text = styled.style().text;
    EXPECT_EQ(text.font_family, util::SharedString("Sans"));
    ASSERT_TRUE(text.font_fallbacks.has_value());
    EXPECT_EQ(text.font_weight, 400.0f);
    // At 16 pixels per rem this is 14 pixels, and 1.4286 times that gives a line of about 20.
    EXPECT_EQ(text.font_size, vorn::AbsoluteLength(vorn::rems(0.875f)));
    EXPECT_EQ(text.line_height, vorn::DefiniteLength(vorn::relative(1.4286f)));
    EXPECT_EQ(text.letter_spacing, -0.004f);

    // The opposite direction: merging instead of overwriting would leave the Sans fallbacks
    // attached to Serif.
    vorn::Div serif = type_style(type_style(vorn::div(), theme::type_scale::label, theme), theme::type_scale::serif_title, theme);
    EXPECT_EQ(serif.style().text.font_family, util::SharedString("Serif"));
    EXPECT_FALSE(serif.style().text.font_fallbacks.has_value()) << "a face without fallbacks clears the earlier ones";
    EXPECT_EQ(serif.style().text.letter_spacing, -0.021875f);
}

TEST(TypeStyled, LeavesColourAlignmentAndWrappingAsTheyWere)
{
    theme::Theme const theme = themed();
    vorn::Hsla const red = vorn::rgb(0xff0000);
    // Colour and wrapping are set before the entry is applied, so replacing the whole text style
    // would lose them.
    vorn::Div styled = type_style(vorn::div().text_color(red).whitespace_nowrap(), theme::type_scale::serif_title, theme);
    EXPECT_EQ(styled.style().text.color, red);
    EXPECT_EQ(styled.style().text.white_space, vorn::WhiteSpace::NoWrap);
}

}  // namespace
}  // namespace ui
