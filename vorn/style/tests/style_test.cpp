// Styles and their refinements.

#include "vorn/style/style.h"

#include <gtest/gtest.h>

#include "vorn/style/styled.h"

namespace vorn {
namespace {

// The least styled thing: a base refinement and the builders.
struct Swatch : Styled<Swatch> {
    StyleRefinement base;
    // Hands out a reference, not a copy, so whatever is written through it lands in `base`, which
    // the tests read at the end of each builder chain.
    StyleRefinement& style() { return base; }
};

TEST(StyleTest, Defaults)
{
    Style s;
    EXPECT_EQ(s.display, Display::Block);
    // Insets and sizes start as auto, while margin and padding start at zero: an unset inset is
    // not the same as an inset of zero.
    EXPECT_EQ(s.inset, Edges<Length>::all(auto_length));
    EXPECT_EQ(s.size, (Size<Length>{auto_length, auto_length}));
    EXPECT_EQ(s.margin, Edges<Length>::all(px(0)));
    EXPECT_EQ(s.padding, Edges<DefiniteLength>::all(px(0)));
    EXPECT_EQ(s.flex_shrink, 1.0f);
    EXPECT_EQ(s.flex_grow, 0.0f);
    EXPECT_TRUE(s.box_shadow.empty());
    EXPECT_TRUE(s.text.is_empty());
    // Joins the optional fields into one condition, so a single set field fails the check, though
    // the message will not tell which one it was.
    EXPECT_FALSE(s.background || s.border_color || s.mouse_cursor || s.opacity || s.grid_cols || s.grid_rows ||
                 s.grid_location);
    EXPECT_EQ(StyleRefinement{}, StyleRefinement{});
}

TEST(StyleTest, RefiningByTheEmptyRefinementChangesNothing)
{
    Style s;
    // Sets fields of several kinds (plain values, an optional colour, the nested text style and a
    // list), so that the empty refinement below has something to overwrite if it misbehaves.
    s.refine(std::move(Swatch{}).flex().p(px(3)).bg(red()).text_color(white()).shadow({BoxShadow{}}).base);
    Style before = s;
    s.refine(StyleRefinement{});
    EXPECT_EQ(s, before);
    // The consuming `refined` has to agree with the in-place `refine` on this point.
    EXPECT_EQ(Style{}.refined(StyleRefinement{}), Style{});
}

TEST(StyleTest, CompoundFieldsRefinePerComponent)
{
    Style s;
    // Height and vertical overflow are set on the style, width and horizontal overflow by the
    // refinement. Replacing either pair as a whole would lose the 40 or the Scroll.
    s.size.height = px(40);
    s.overflow.y = Overflow::Scroll;
    s.refine(std::move(Swatch{}).w(px(10)).overflow_x_hidden().base);
    EXPECT_EQ(s.size, (Size<Length>{px(10), px(40)}));
    EXPECT_EQ(s.overflow, (Point<Overflow>{Overflow::Hidden, Overflow::Scroll}));
}

TEST(StyleTest, ShadowListsReplaceAndAnEmptyListClears)
{
    Style s;
    BoxShadow one{black(), {px(0), px(1)}, px(2), px(0), false};
    s.refine(std::move(Swatch{}).shadow({one, one}).base);
    EXPECT_EQ(s.box_shadow.size(), 2u);
    s.refine(std::move(Swatch{}).bg(red()).base);  // unset list keeps the shadows
    EXPECT_EQ(s.box_shadow.size(), 2u);
    s.refine(std::move(Swatch{}).shadow({one}).base);  // replaced, not appended
    EXPECT_EQ(s.box_shadow.size(), 1u);
    // Clearing takes a list that is set but empty. The unset list in the refinement above left
    // both shadows alone.
    s = std::move(s).refined(std::move(Swatch{}).shadow_none().base);
    EXPECT_TRUE(s.box_shadow.empty());
}

TEST(StyleTest, OptionalFieldsCanBeSetButNotCleared)
{
    Style s;
    s.refine(std::move(Swatch{}).opacity(0.5f).base);
    s.refine(StyleRefinement{});
    // Ends the test here if the opacity is gone, because the next line would otherwise dereference
    // an empty optional.
    ASSERT_TRUE(s.opacity);
    EXPECT_EQ(*s.opacity, 0.5f);
}

TEST(StyleTest, MergingRefinementsLetsTheSecondWin)
{
    StyleRefinement first = std::move(Swatch{}).w(px(1)).h(px(2)).text_color(red()).base;
    StyleRefinement second = std::move(Swatch{}).h(px(3)).text_size(px(20)).base;
    // Width is set only in the first, height in both and the font size only in the second, so the
    // merge yields 1 from the first, 3 from the second and keeps both text fields.
    StyleRefinement merged = std::move(first).refined(second);
    EXPECT_EQ(merged.size.width, Length(px(1)));
    EXPECT_EQ(merged.size.height, Length(px(3)));
    EXPECT_EQ(merged.text.color, red());
    EXPECT_EQ(merged.text.font_size, AbsoluteLength(px(20)));
}

TEST(TextStyleTest, NestedRefinementsCascade)
{
    // Outer element sets the colour, inner the size: inside the inner one both hold.
    TextStyleRefinement outer;
    outer.color = red();
    TextStyleRefinement inner;
    inner.font_size = px(20);
    TextStyle current;
    // Order matters where both refinements set the same field, since the one applied later wins.
    // Here they touch different fields.
    for (auto const* r : {&outer, &inner}) {
        current.refine(*r);
    }
    EXPECT_EQ(current.color, red());
    EXPECT_EQ(current.font_size, AbsoluteLength(px(20)));
    // No refinement set the family, so the default shows through.
    EXPECT_EQ(current.font_family, ".SystemUIFont");
}

TEST(TextStyleTest, LineHeightInPixels)
{
    TextStyle t;
    EXPECT_EQ(t.line_height_in_pixels(px(16)), px(26));  // 16 * 1.618034 = 25.89
    // An absolute height ignores the font size, and 18.5 lies exactly between two whole pixels,
    // which pins the rounding direction.
    t.line_height = px(18.5f);
    EXPECT_EQ(t.line_height_in_pixels(px(16)), px(19));  // halves away from zero
    // Rem heights scale with the rem size handed in: 1.5 * 10 = 15.
    t.line_height = rems(1.5f);
    EXPECT_EQ(t.line_height_in_pixels(px(10)), px(15));
}

TEST(StyledTest, TruncateAndEllipsis)
{
    StyleRefinement r = std::move(Swatch{}).truncate().base;
    EXPECT_EQ(r.overflow.x, Overflow::Hidden);
    EXPECT_EQ(r.overflow.y, Overflow::Hidden);
    EXPECT_EQ(r.text.white_space, WhiteSpace::NoWrap);
    ASSERT_TRUE(r.text.text_overflow);
    EXPECT_EQ(r.text.text_overflow->kind, TextOverflow::Kind::Truncate);
    EXPECT_EQ(r.text.text_overflow->affix, "\u2026");

    // Unlike `truncate`, this sets just the overflow text. Wrapping and clipping stay unset, so an
    // outer style still decides them.
    StyleRefinement e = std::move(Swatch{}).text_ellipsis().base;
    EXPECT_TRUE(e.text.text_overflow);
    EXPECT_FALSE(e.text.white_space);
    EXPECT_FALSE(e.overflow.x);
}

TEST(StyledTest, FontWithoutFallbacksUnsetsThem)
{
    Font with{"Orlith Serif", {}, FontFallbacks({"Noto Serif"}), font_weight_bold, FontStyle::Italic};
    Font without{"Orlith Sans", FontFeatures({{SharedString("tnum"), 1}}), std::nullopt, font_weight_normal, FontStyle::Normal};
    // The second call must overwrite each font field, including the fallbacks it does not have.
    // Merging the two fonts would leave "Noto Serif" behind.
    StyleRefinement r = std::move(Swatch{}).font(with).font(without).base;
    EXPECT_EQ(r.text.font_family, SharedString("Orlith Sans"));
    EXPECT_FALSE(r.text.font_fallbacks);
    EXPECT_EQ(r.text.font_weight, font_weight_normal);
    ASSERT_TRUE(r.text.font_features);
    EXPECT_EQ(r.text.font_features->entries().size(), 1u);
}

TEST(StyledTest, FlexShorthands)
{
    StyleRefinement r = std::move(Swatch{}).flex_1().base;
    EXPECT_EQ(r.flex_grow, 1.0f);
    EXPECT_EQ(r.flex_shrink, 1.0f);
    // The basis is a relative zero, not auto.
    EXPECT_EQ(r.flex_basis, Length(relative(0.0f)));
    StyleRefinement grid = std::move(Swatch{}).col_start(2).col_end(4).row_span(3).base;
    ASSERT_TRUE(grid.grid_location);
    EXPECT_EQ(grid.grid_location->column.start, GridPlacement::line(2));
    EXPECT_EQ(grid.grid_location->column.end, GridPlacement::line(4));
    // A row span is stored in the start placement, whereas the columns above use explicit lines at
    // both ends.
    EXPECT_EQ(grid.grid_location->row.start, GridPlacement::span(3));
}

}  // namespace
}  // namespace vorn
