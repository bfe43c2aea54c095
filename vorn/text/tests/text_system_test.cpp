// The text system's font resolution, metrics and wrappers.

#include <gtest/gtest.h>

#include "vorn/text/line_wrapper.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/text_system.h"

namespace vorn::testing {
namespace {

// Each test gets its own platform fake and its own text system, so call counts and caches do not
// carry over between tests. The members initialise in declaration order, so the platform has to
// stand above the text system that is created from it.
struct TextSystemTest : ::testing::Test {
    std::shared_ptr<FakeTextPlatform> platform = std::make_shared<FakeTextPlatform>();
    std::shared_ptr<TextSystem> text_system = TextSystem::create(platform);
};

TEST_F(TextSystemTest, ResolvedFontsAndFailuresAreCached)
{
    auto first = text_system->font_id(sans());
    auto second = text_system->font_id(sans());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    // The second lookup is answered from the cache, so the platform was asked once.
    EXPECT_EQ(platform->font_id_calls, 1);

    Font missing{SharedString("Gone"), {}, std::nullopt, font_weight_normal, FontStyle::Normal};
    // The first pass asks the platform and stores the failure as text; the second rebuilds the
    // error from that text. The message must match in both passes, and the count goes from 1 to 2,
    // not 3.
    for (int i = 0; i < 2; ++i) {
        auto failed = text_system->font_id(missing);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().message(), "no font family named 'Gone'");
    }
    EXPECT_EQ(platform->font_id_calls, 2);
}

TEST_F(TextSystemTest, FontKeysCompareByContent)
{
    FontId normal = text_system->resolve_font(sans(400));
    FontId bold = text_system->resolve_font(sans(700));
    EXPECT_NE(normal, bold);
    Font a = sans();
    a.features = FontFeatures({{SharedString("tnum"), 1}});
    Font b = sans();
    b.features = FontFeatures({{SharedString("tnum"), 1}});
    // The feature lists are built separately, so only hashing by content lets the second font find
    // the entry of the first.
    EXPECT_EQ(FontHash{}(a), FontHash{}(b));
    text_system->resolve_font(a);
    // Read after the first font is resolved, so that any growth from here on would come from the
    // second.
    int calls = platform->font_id_calls;
    text_system->resolve_font(b);
    EXPECT_EQ(platform->font_id_calls, calls);
}

TEST_F(TextSystemTest, AddingFontsRetriesFailuresAndAdvancesTheGeneration)
{
    Font added{SharedString("Added"), {}, std::nullopt, font_weight_normal, FontStyle::Normal};
    // This stores a failure for the font. The same key succeeds further down only because adding
    // fonts empties the cache.
    EXPECT_FALSE(text_system->font_id(added));
    // The refused call returns before the cache is cleared or the counter moves, so the generation
    // is still 0.
    auto bad = text_system->add_fonts({});
    EXPECT_FALSE(bad);
    EXPECT_EQ(text_system->font_generation()->load(), 0u);

    std::vector<AssetData> fonts;
    fonts.emplace_back(std::vector<std::uint8_t>{1});
    ASSERT_TRUE(text_system->add_fonts(std::move(fonts)));
    EXPECT_TRUE(text_system->font_id(added));
    EXPECT_EQ(text_system->font_generation()->load(), 1u);
}

TEST_F(TextSystemTest, UnknownFamiliesFallBackInStackOrder)
{
    Font unknown{SharedString("Unknown"), {}, std::nullopt, font_weight_normal, FontStyle::Normal};
    Font mono{SharedString(".ArdoMono"), {}, std::nullopt, font_weight_normal, FontStyle::Normal};
    // The unknown family fails and the stack is tried from its front, which is this mono family.
    EXPECT_EQ(text_system->resolve_font(unknown), text_system->resolve_font(mono));

    auto other_platform = std::make_shared<FakeTextPlatform>();
    // The first six fallbacks are absent here, so the seventh, Cantarell, wins over Arial at the
    // end of the stack.
    other_platform->families = {"Cantarell", "Arial"};
    auto other = TextSystem::create(other_platform);
    Font cantarell{SharedString("Cantarell"), {}, std::nullopt, font_weight_normal, FontStyle::Normal};
    EXPECT_EQ(other->resolve_font(unknown), other->resolve_font(cantarell));

    other_platform->families.clear();
    // A new system is needed because the earlier one would still answer from its cache after the
    // families are gone.
    auto empty = TextSystem::create(other_platform);
    EXPECT_DEATH(empty->resolve_font(unknown),
                 "failed to resolve font 'Unknown' or any of the fallbacks: \\.ArdoMono, \\.ArdoSans, Helvetica, Segoe UI, "
                 "Ubuntu, Adwaita Sans, Cantarell, Noto Sans, DejaVu Sans, Arial");
}

TEST_F(TextSystemTest, MetricsScaleToTheFontSize)
{
    FontId id = text_system->resolve_font(sans());
    EXPECT_EQ(text_system->units_per_em(id), 1000u);
    auto box = text_system->bounding_box(id, px(20));
    // At 1000 units per em and 20 pixels the factor is 0.02: −250 units become −5 pixels, and 600
    // units become 12.
    EXPECT_EQ(box.origin.y, px(-5));
    EXPECT_EQ(box.size.width, px(12));
    auto advance = text_system->advance(id, px(20), U'a');
    ASSERT_TRUE(advance);
    EXPECT_EQ(advance->width, px(20));
    auto missing = text_system->advance(id, px(20), U'中');
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "glyph not found for character '中'");
}

TEST_F(TextSystemTest, FontNamesAreSortedOnce)
{
    std::vector<std::string> names;
    for (auto const& n : text_system->all_font_names()) {
        names.emplace_back(n.view());
    }
    // Sorting puts equal names side by side, and the repeats are then dropped.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Mono", "Sans"}));
}

TEST_F(TextSystemTest, WrappersArePooledWithTheirMeasuredWidths)
{
    {
        auto a = text_system->line_wrapper(sans(), px(10), 0.0f);
        auto b = text_system->line_wrapper(sans(), px(10), 0.0f);
        // Both handles are alive at once, so the second cannot be given the wrapper of the first.
        // Each measures the letter itself, which makes two layouts.
        EXPECT_NE(&*a, &*b);
        a->char_width(U'x');
        b->char_width(U'x');
        EXPECT_EQ(platform->layout_calls, 2);
    }
    // Both came back warm: neither measures again.
    auto a = text_system->line_wrapper(sans(), px(10), 0.0f);
    // Holding two again draws both returned wrappers out of the pool; with one handle the test
    // would check just one of them.
    auto b = text_system->line_wrapper(sans(), px(10), 0.0f);
    EXPECT_EQ(a->char_width(U'x'), px(10));
    EXPECT_EQ(b->char_width(U'x'), px(10));
    EXPECT_EQ(platform->layout_calls, 2);
    // Another size is another pool entry; letter spacing adds to every width.
    auto spaced = text_system->line_wrapper(sans(), px(10), 0.5f);
    // Half an em at 10 pixels is 5, added to the letter's own 10.
    EXPECT_EQ(spaced->char_width(U'x'), px(15));
}

}  // namespace
}  // namespace vorn::testing
