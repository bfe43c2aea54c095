// The Linux text system: faces, fallbacks, shaping and rasterising.

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "vorn/text/window_text_system.h"
#include "vorn_linux/text/font_face.h"
#include "vorn_linux/text/glyph_raster.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace vorn_linux::testing {

using vorn::AssetData;
using vorn::Bounds;
using vorn::DevicePixels;
using vorn::Font;
using vorn::FontFallbacks;
using vorn::FontFeatures;
using vorn::FontId;
using vorn::FontRun;
using vorn::FontStyle;
using vorn::FontWeight;
using vorn::LineLayout;
using vorn::RenderGlyphParams;
using vorn::TextRun;
using vorn::TextSystem;
using vorn::WindowTextSystem;
using vorn::px;

namespace {

class LinuxText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform_ = make_test_platform(); }
    static void TearDownTestSuite() { platform_.reset(); }

    FontId id(Font const& f)
    {
        auto id = platform_->font_id(f);
        EXPECT_TRUE(id) << (id ? "" : id.error().chain_text());
        return id.value_or(FontId{});
    }
    LineLayout shape(std::string_view text, Font const& f, float size = 16.0f, float letter_spacing = 0.0f)
    {
        FontRun run{text.size(), id(f), letter_spacing};
        return platform_->layout_line(text, px(size), std::span<FontRun const>(&run, 1));
    }
    std::vector<std::uint32_t> glyph_ids(LineLayout const& layout)
    {
        std::vector<std::uint32_t> ids;
        for (auto const& run : layout.runs) {
            for (auto const& g : run.glyphs) {
                ids.push_back(g.id.value);
            }
        }
        return ids;
    }

    // Glyph for glyph the same line: ids, the characters they draw and where.
    static void expect_same_glyphs(LineLayout const& got, LineLayout const& want)
    {
        ASSERT_EQ(got.runs.size(), want.runs.size());
        EXPECT_EQ(got.width, want.width);
        for (std::size_t r = 0; r < want.runs.size(); ++r) {
            auto const& a = got.runs[r].glyphs;
            auto const& b = want.runs[r].glyphs;
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t g = 0; g < b.size(); ++g) {
                EXPECT_EQ(a[g].id.value, b[g].id.value) << "glyph " << g;
                EXPECT_EQ(a[g].index, b[g].index) << "glyph " << g;
                EXPECT_EQ(a[g].position.x, b[g].position.x) << "glyph " << g;
                EXPECT_EQ(a[g].position.y, b[g].position.y) << "glyph " << g;
            }
        }
    }
    // The same font shaped whole every time: a feature set, kerning, which is on already.
    static Font shaped_whole(Font plain)
    {
        plain.features = FontFeatures({{util::SharedString("kern"), 1}});
        return plain;
    }

    static inline std::shared_ptr<LinuxTextSystem> platform_;
};

TEST_F(LinuxText, AliasesNameTheCarriedFaces)
{
    struct Case {
        char const* family;
        char const* resolved;
    } cases[] = {
        {".ArdoSans", "Inter"},          {"Orlith Sans", "Inter"},         {".SystemUIFont", "Inter"},
        {".ArdoMono", "JetBrains Mono"}, {"Ardo Plex Mono", "JetBrains Mono"}, {"Orlith Serif", "Libre Baskerville"},
        {"Liberation Serif", "Liberation Serif"}, {"WenQuanYi Micro Hei", "WenQuanYi Micro Hei"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(platform_->family_name(id(font(c.family))), c.resolved) << c.family;
    }
    auto missing = platform_->font_id(font("No Such Family"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "no font family named 'No Such Family'");
}

TEST_F(LinuxText, WeightsAndStylesMatchTheCssRules)
{
    struct Case {
        FontWeight weight;
        FontStyle style;
        char const* postscript;
    } cases[] = {
        {400, FontStyle::Normal, "Inter-Regular"},       {450, FontStyle::Normal, "Inter-Medium"},
        {500, FontStyle::Normal, "Inter-Medium"},        {350, FontStyle::Normal, "Inter-Light"},
        {550, FontStyle::Normal, "Inter-SemiBold"},      {700, FontStyle::Italic, "Inter-BoldItalic"},
        {1000, FontStyle::Normal, "Inter-Black"},        {1, FontStyle::Normal, "Inter-Thin"},
        {400, FontStyle::Oblique, "Inter-Italic"},       {650, FontStyle::Italic, "Inter-BoldItalic"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(platform_->postscript_name(id(font("Orlith Sans", c.weight, c.style))), c.postscript)
            << c.weight << " " << int(c.style);
    }
    // The mono face carries four faces: a light request takes the lightest above it.
    EXPECT_EQ(platform_->postscript_name(id(font("Orlith Mono", 300))), "JetBrainsMono-Regular");
    EXPECT_EQ(platform_->postscript_name(id(font("Orlith Mono", 800, FontStyle::Italic))), "JetBrainsMono-BoldItalic");
}

TEST_F(LinuxText, EachCharacterFallsBackToAFaceThatHasIt)
{
    std::string text = "Hi Мир 世界 😀!";
    auto layout = shape(text, font("Orlith Sans"));
    struct Expected {
        char const* family;
        bool emoji;
    };
    std::vector<std::pair<std::string, bool>> runs;
    for (auto const& run : layout.runs) {
        runs.emplace_back(platform_->family_name(run.font_id), run.glyphs.front().is_emoji);
    }
    std::vector<std::pair<std::string, bool>> expected{
        {"Inter", false}, {"WenQuanYi Micro Hei", false}, {"Inter", false}, {"Noto Color Emoji", true}, {"Inter", false}};
    EXPECT_EQ(runs, expected);
    // Glyph indices are UTF-8 byte offsets: the emoji (4 bytes) starts at 20, the "!" after it at 24.
    auto const& emoji = layout.runs[3].glyphs;
    ASSERT_EQ(emoji.size(), 1u);
    EXPECT_EQ(emoji[0].index, text.find("😀"));
    EXPECT_EQ(layout.runs[4].glyphs.back().index, text.size() - 1);
    EXPECT_EQ(layout.len, text.size());
    // Positions only grow along the line.
    float x = -1;
    for (auto const& run : layout.runs) {
        for (auto const& g : run.glyphs) {
            EXPECT_GT(g.position.x.value, x);
            x = g.position.x.value;
        }
    }
    EXPECT_GT(layout.width.value, x);
}

TEST_F(LinuxText, EmojiSequencesStayWithTheirFace)
{
    // A joined sequence is one glyph of the emoji face; a heart asked for in colour leaves the text
    // face; a font's own fallback families come before any other face.
    auto family = [&](LineLayout const& layout, std::size_t run) { return platform_->family_name(layout.runs[run].font_id); };
    auto coder = shape("a👩‍💻", font("Orlith Sans"));
    ASSERT_EQ(coder.runs.size(), 2u);
    EXPECT_EQ(family(coder, 1), "Noto Color Emoji");
    EXPECT_EQ(coder.runs[1].glyphs.size(), 1u);
    auto heart = shape("a\u2764\uFE0F", font("Orlith Sans"));
    EXPECT_EQ(family(heart, heart.runs.size() - 1), "Noto Color Emoji");
    // A keycap starts with a plain digit that the text face has: the selector after it still asks
    // for the colour face, and the rest of the sequence goes with it.
    auto keycap = shape("a1\uFE0F\u20E3", font("Orlith Sans"));
    ASSERT_EQ(keycap.runs.size(), 2u);
    EXPECT_EQ(family(keycap, 1), "Noto Color Emoji");

    Font with_fallbacks = font("Orlith Mono");
    with_fallbacks.fallbacks = FontFallbacks({util::SharedString("WenQuanYi Micro Hei Mono")});
    auto cjk = shape("a世", with_fallbacks);
    ASSERT_EQ(cjk.runs.size(), 2u);
    EXPECT_EQ(family(cjk, 1), "WenQuanYi Micro Hei Mono");
}

TEST_F(LinuxText, CharactersNoFaceHasAreReportedOnce)
{
    auto text_system = TextSystem::create(make_test_platform());
    WindowTextSystem window(text_system);
    TextRun run;
    run.font = font("Orlith Sans");
    std::string text = "G clef \U0001D11E";
    run.len = text.size();
    window.layout_line(text, px(16), std::span<TextRun const>(&run, 1));
    window.layout_line(text + " again", px(16), std::span<TextRun const>(&run, 1));
    auto missing = text_system->take_missing_glyphs();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].character, U'\U0001D11E');
    EXPECT_EQ(missing[0].family.view(), "Inter");
    EXPECT_TRUE(text_system->take_missing_glyphs().empty());
}

TEST_F(LinuxText, LigaturesFormUnlessSpacedOrTurnedOff)
{
    // The mono face joins "->" into an arrow through its contextual alternates.
    auto joined = shape("a->b", font("Orlith Mono"));
    Font plain = font("Orlith Mono");
    plain.features = FontFeatures({{util::SharedString("calt"), 0}});
    auto separate = shape("a->b", plain);
    EXPECT_NE(glyph_ids(joined), glyph_ids(separate));
    EXPECT_EQ(joined.width, separate.width);  // a monospace face keeps its cells

    // Letter spacing adds a fraction of the font size after every character and keeps the arrow apart.
    auto spaced = shape("a->b", font("Orlith Mono"), 20.0f, 0.1f);
    auto unspaced = shape("a->b", plain, 20.0f);
    EXPECT_EQ(glyph_ids(spaced), glyph_ids(unspaced));
    EXPECT_NEAR(spaced.width.value, unspaced.width.value + 4 * 2.0f, 0.01f);
    EXPECT_NEAR(spaced.runs[0].glyphs[1].position.x.value, unspaced.runs[0].glyphs[1].position.x.value + 2.0f, 0.01f);
}

TEST_F(LinuxText, GlyphsOfTwoRunsOfOneFaceJoinOneShapedRun)
{
    FontId sans = id(font("Orlith Sans"));
    FontRun runs[] = {{1, sans, 0.0f}, {1, sans, 0.0f}};
    auto layout = platform_->layout_line("ab", px(16), runs);
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_EQ(layout.runs[0].glyphs.size(), 2u);
    EXPECT_EQ(layout.runs[0].glyphs[1].index, 1u);
}

TEST(GlyphRaster, BoundsFlipRoundOutwardsAndPad)
{
    struct Case {
        Bounds<float> box;
        Bounds<DevicePixels> expected;
    } cases[] = {
        {{{0, 0}, {10, 10}}, {{DevicePixels(-1), DevicePixels(-11)}, {DevicePixels(12), DevicePixels(12)}}},
        {{{0.5f, -2.25f}, {3, 4}}, {{DevicePixels(-1), DevicePixels(-3)}, {DevicePixels(6), DevicePixels(7)}}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(padded_raster_bounds(c.box), c.expected);
    }
}

TEST_F(LinuxText, RasterBoundsArePaddedByOnePixel)
{
    FontId sans = id(font("Orlith Sans"));
    auto glyph = platform_->glyph_for_char(sans, U'H');
    ASSERT_TRUE(glyph);
    auto box = platform_->typographic_bounds(sans, *glyph);  // font units, y up
    ASSERT_TRUE(box);
    float k = 20.0f * 2.0f / static_cast<float>(platform_->font_metrics(sans).units_per_em);
    RenderGlyphParams params;
    params.font_id = sans;
    params.glyph_id = *glyph;
    params.font_size = px(20);
    params.scale_factor = 2.0f;
    auto bounds = platform_->glyph_raster_bounds(params);
    ASSERT_TRUE(bounds);
    float left = std::floor(box->origin.x * k);
    float top = std::floor(-(box->origin.y + box->size.height) * k);
    float right = std::ceil((box->origin.x + box->size.width) * k);
    float bottom = std::ceil(-box->origin.y * k);
    EXPECT_EQ(bounds->origin.x.value, left - 1);
    EXPECT_EQ(bounds->origin.y.value, top - 1);
    EXPECT_EQ(bounds->size.width.value, right - left + 2);
    EXPECT_EQ(bounds->size.height.value, bottom - top + 2);

    auto plain = platform_->rasterize_glyph(params, *bounds);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->first, bounds->size);
    // A horizontal sub-pixel variant needs one more column.
    params.subpixel_variant = {2, 0};
    auto shifted = platform_->rasterize_glyph(params, *bounds);
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->first.width.value, bounds->size.width.value + 1);
    EXPECT_EQ(shifted->first.height, bounds->size.height);
    int coverage = 0;
    for (auto byte : plain->second) {
        coverage += byte;
    }
    EXPECT_GT(coverage, 0);
    // The padding stays clear.
    for (int x = 0; x < plain->first.width.value; ++x) {
        EXPECT_EQ(plain->second[std::size_t(x)], 0);
    }

    // A space draws nothing: empty bounds, and rasterising them fails.
    params.glyph_id = *platform_->glyph_for_char(sans, U' ');
    auto space = platform_->glyph_raster_bounds(params);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->size.width.value, 0);
    auto nothing = platform_->rasterize_glyph(params, *space);
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error().message(), "glyph bounds are empty");
}

TEST_F(LinuxText, ColourEmojiRasteriseAsStraightAlphaColour)
{
    auto layout = shape("😀", font("Orlith Sans"), 32.0f);
    ASSERT_EQ(layout.runs.size(), 1u);
    RenderGlyphParams params;
    params.font_id = layout.runs[0].font_id;
    params.glyph_id = layout.runs[0].glyphs[0].id;
    params.font_size = px(32);
    params.scale_factor = 1.0f;
    params.is_emoji = true;
    auto bounds = platform_->glyph_raster_bounds(params);
    ASSERT_TRUE(bounds);
    EXPECT_GT(bounds->size.width.value, 30);
    EXPECT_LT(bounds->size.width.value, 48);
    auto bitmap = platform_->rasterize_glyph(params, *bounds);
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->second.size(), std::size_t(bounds->size.width.value * bounds->size.height.value * 4));
    // The middle of the face is opaque yellow: blue low, green and red high.
    std::size_t middle = (std::size_t(bounds->size.height.value / 2) * std::size_t(bounds->size.width.value) +
                          std::size_t(bounds->size.width.value / 2)) * 4;
    EXPECT_EQ(bitmap->second[middle + 3], 255);
    EXPECT_LT(bitmap->second[middle + 0], 120);
    EXPECT_GT(bitmap->second[middle + 1], 150);
    EXPECT_GT(bitmap->second[middle + 2], 200);
}

TEST_F(LinuxText, TheCarriedSerifShapesLatinAndLeavesTheRestToLiberationSerif)
{
    // "ﬁ" is the ligature the face forms of "f" and "i"; the Greek and Cyrillic words are beyond it.
    auto layout = shape("fine λόγος слово", font("Orlith Serif"));
    std::vector<std::string> families;
    for (auto const& run : layout.runs) {
        families.push_back(platform_->family_name(run.font_id));
    }
    // The space between the two words is the carried face's own.
    EXPECT_EQ(families, (std::vector<std::string>{"Libre Baskerville", "Liberation Serif", "Libre Baskerville",
                                                  "Liberation Serif"}));
    ASSERT_FALSE(layout.runs.empty());
    EXPECT_EQ(platform_->postscript_name(layout.runs[0].font_id), "LibreBaskerville-Regular");
    EXPECT_EQ(layout.runs[0].glyphs.size(), 4u) << "f and i make one ligature glyph";
    EXPECT_EQ(platform_->postscript_name(id(font("Orlith Serif", vorn::font_weight_bold, FontStyle::Italic))),
              "LibreBaskerville-BoldItalic");
}

TEST_F(LinuxText, PlainTextShapedWordByWordMatchesTheWholeLine)
{
    // Plain text is shaped a word at a time; a font with a feature set is shaped whole, and turning
    // on kerning, which is on already, changes nothing else: the two must agree glyph for glyph.
    // The texts kern the space against its neighbours (" T", " A", "Y "), also where they are
    // ligatures (" fl", "ff "), repeat words in other neighbourhoods, and hold runs of spaces,
    // digits alone and spaces at the ends.
    std::string_view const texts[] = {
        "To Van, AVA said: Yes. We  were   at Tea, To, To.",
        " leading and trailing spaces  ",
        "office affine flat fjord off To staff Ave, cliff Yard",
        "12 34 567",
        "a -> b == c != d",
        "Wave",
    };
    Font const faces[] = {font("Orlith Serif"), font("Orlith Serif", vorn::font_weight_bold, FontStyle::Italic),
                          font("Orlith Sans"), font("Orlith Mono")};
    for (Font const& plain : faces) {
        Font const whole = shaped_whole(plain);
        for (auto first : texts) {
            // Mostly new words are shaped in the whole text and kept; then the same text comes from
            // the words kept; then a new word or two among known ones are shaped alone.
            std::string const passes[] = {std::string(first), std::string(first), std::string(first) + " Tjorv"};
            for (auto const& text : passes) {
                SCOPED_TRACE(::testing::Message() << plain.family.view() << " " << plain.weight << ": \"" << text << "\"");
                expect_same_glyphs(shape(text, plain, 15.0f), shape(text, whole, 15.0f));
            }
        }
    }
}

TEST_F(LinuxText, AParagraphEditedInPlaceIsShapedAsTheWholeParagraph)
{
    // A paragraph shaped whole is shaped again from near where an edit changed it. The text has
    // what the faces join or set apart by their neighbours: ligatures ("fi", "ffl"), contextual
    // forms ("->", "12:30", "1/2"), kerning against the space and characters beyond ASCII, which
    // a paragraph is shaped whole for; it is typed a character at a time, then changed inside.
    std::string const paragraph = "Yes, To Van at 12:30 -> the office: affine flat fjord -- caf\u00e9 \u2014 1/2 off, "
                                  "Tea at AVA's. Wave, \"quoted\" & (parted) ffl!";
    Font const faces[] = {font("Orlith Sans"), font("Orlith Serif"), font("Orlith Mono")};
    for (Font const& plain : faces) {
        Font const whole = shaped_whole(plain);
        std::vector<std::string> edits;
        for (std::size_t typed = 60; typed <= paragraph.size(); ++typed) {
            if (typed == paragraph.size() || (static_cast<unsigned char>(paragraph[typed]) & 0xC0) != 0x80) {
                edits.push_back(paragraph.substr(0, typed));
            }
        }
        std::string text = paragraph;
        for (auto [at, removed, inserted] : {std::tuple{40, 0, "-> "}, std::tuple{12, 3, ""}, std::tuple{0, 1, "F"},
                                             std::tuple{70, 2, "fi"}}) {
            text.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(removed), inserted);
            edits.push_back(text);
        }
        for (auto const& edit : edits) {
            SCOPED_TRACE(::testing::Message() << plain.family.view() << ": \"" << edit << "\"");
            expect_same_glyphs(shape(edit, plain, 15.0f), shape(edit, whole, 15.0f));
        }
    }
}

// The carried faces are matched by what their tables say, read without FreeType, and opened in it
// only when drawn: both must tell the same face, or a family would match another weight than the
// one it draws with.
TEST(CarriedFaces, DescribedAsFreeTypeOpensThem)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (auto const& font : carried_fonts()) {
        SCOPED_TRACE(std::string(font.asset_path));
        auto described = FontFace::describe(library, {nullptr, font.bytes, 0, std::string(font.asset_path)});
        auto loaded = FontFace::load(library, {nullptr, font.bytes, 0, std::string(font.asset_path)});
        ASSERT_TRUE(described && loaded);
        auto const& d = **described;
        auto const& l = **loaded;
        EXPECT_EQ(d.family(), l.family());
        EXPECT_EQ(d.postscript_name(), l.postscript_name());
        EXPECT_EQ(d.full_name(), l.full_name());
        EXPECT_EQ(d.properties(), l.properties());
        EXPECT_TRUE(d.sets_text() && l.sets_text());
        EXPECT_EQ(d.metrics().units_per_em, l.metrics().units_per_em);
        EXPECT_EQ(d.metrics().ascent, l.metrics().ascent);
        EXPECT_EQ(d.metrics().x_height, l.metrics().x_height);
        for (char32_t c : {U'a', U'm', U'\u00e9', U'\u2014'}) {
            EXPECT_EQ(d.glyph_for_char(c), l.glyph_for_char(c));
        }
    }
    FT_Done_FreeType(library);
}

TEST_F(LinuxText, BadFontBytesChangeNothing)
{
    auto before = platform_->all_font_names().size();
    std::vector<AssetData> bad;
    bad.emplace_back(std::vector<std::uint8_t>{1, 2, 3, 4});
    auto added = platform_->add_fonts(std::move(bad));
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().message(), "Could not load an embedded font.");
    EXPECT_EQ(platform_->all_font_names().size(), before);
}

TEST_F(LinuxText, TextSystemListsEachFamilyOnceAndMeasuresCharacters)
{
    auto text_system = TextSystem::create(platform_);
    auto names = text_system->all_font_names();
    std::vector<std::string> got;
    for (auto const& n : names) {
        got.emplace_back(n.view());
    }
    // The carried faces are listed by their own families and by the names the application gives them.
    std::vector<std::string> expected{"Inter",           "JetBrains Mono",      "Liberation Mono",
                                      "Liberation Serif", "Libre Baskerville",  "Noto Color Emoji",
                                      "Orlith Mono",      "Orlith Sans",        "Orlith Serif",
                                      "WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono"};
    EXPECT_EQ(got, expected);

    FontId mono = text_system->resolve_font(font("Orlith Mono"));
    auto advance = text_system->advance(mono, px(10), U'a');
    ASSERT_TRUE(advance);
    EXPECT_FLOAT_EQ(advance->width.value, 6.0f);  // 600 of 1000 units
    EXPECT_FLOAT_EQ(text_system->layout_width(mono, px(10), U'a').value, 6.0f);
    auto missing = text_system->advance(mono, px(10), U'世');
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "glyph not found for character '世'");
}

TEST_F(LinuxText, UnknownFamiliesResolveToTheFirstFallbackThatLoads)
{
    auto text_system = TextSystem::create(platform_);
    EXPECT_EQ(text_system->resolve_font(font("No Such Family")), text_system->resolve_font(font(".ArdoMono")));
}

}  // namespace
}  // namespace vorn_linux::testing
