// The font stacks and the type scale.

#include "theme/faces.h"

#include <vector>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "theme/type_scale.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace theme {
namespace {

using util::SharedString;

std::vector<std::string> names_of(std::optional<vorn::FontFallbacks> const& fallbacks)
{
    std::vector<std::string> names;
    if (fallbacks) {
        for (auto const& family : fallbacks->families()) {
            names.emplace_back(family.view());
        }
    }
    return names;
}

TEST(FontStack, TheFirstUsableNameIsTheFamilyAndTheLaterOnesFallBacks)
{
    struct Case {
        std::vector<std::string_view> stack;
        std::vector<SharedString> available;
        std::string family;
        std::vector<std::string> fallbacks;
    };
    std::vector<std::string_view> const sans(sans_stack.begin(), sans_stack.end());
    std::vector<std::string_view> const serif(serif_stack.begin(), serif_stack.end());
    std::vector<std::string_view> const mono(mono_stack.begin(), mono_stack.end());
    Case const cases[] = {
        // The carried faces answer for the stacks' first names.
        {sans, {"Orlith Sans", "Inter"}, "Orlith Sans", {"Inter", ".SystemUIFont"}},
        {serif, {"Orlith Serif", "Liberation Serif"}, "Orlith Serif", {}},
        // Without them the first two names of the sans stack are missing: the system UI font,
        // with "Segoe UI" behind it only where that is installed.
        {sans, {}, ".SystemUIFont", {}},
        {sans, {"Segoe UI"}, ".SystemUIFont", {"Segoe UI"}},
        // A stack with nothing usable ends at the system UI font, without fallbacks.
        {serif, {"Liberation Serif", "DejaVu Serif"}, ".SystemUIFont", {}},
        {serif, {"Times New Roman", "Georgia"}, "Georgia", {"Times New Roman"}},
        // The macOS and Windows names are never here; the desktop's Liberation Mono is.
        {mono, {"Liberation Mono", "JetBrains Mono"}, "Liberation Mono", {}},
        // Names match exactly: another case is another family.
        {mono, {"liberation mono"}, ".SystemUIFont", {}},
        // The carried name stands in: the stack's own "Inter Variable" is not looked for.
        {sans, {"Inter Variable"}, ".SystemUIFont", {}},
    };
    for (auto const& c : cases) {
        vorn::Font const font = resolve_font_stack(c.stack, c.available);
        EXPECT_EQ(font.family.view(), c.family) << c.stack.front() << " with " << c.available.size() << " names";
        EXPECT_EQ(names_of(font.fallbacks), c.fallbacks) << c.stack.front();
        EXPECT_FALSE(font.fallbacks.has_value() && c.fallbacks.empty()) << "no empty fallback list";
        EXPECT_EQ(font.weight, 400.0f);
        EXPECT_EQ(font.style, vorn::FontStyle::Normal);
        EXPECT_TRUE(font.features.entries().empty());
    }
}

TEST(FontStack, OnThisMachinesFontsTheFacesAreTheCarriedOnesAndTheDesktopsMono)
{
    auto platform = vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf");
    ASSERT_TRUE(platform);
    auto const names = vorn::TextSystem::create(platform)->all_font_names();
    Faces const faces = Faces::resolve(names);
    EXPECT_EQ(faces.sans.family.view(), "Orlith Sans");
    EXPECT_EQ(names_of(faces.sans.fallbacks), (std::vector<std::string>{"Inter", ".SystemUIFont"}));
    EXPECT_EQ(faces.serif.family.view(), "Orlith Serif");
    EXPECT_FALSE(faces.serif.fallbacks);
    EXPECT_EQ(faces.mono.family.view(), "Liberation Mono");
    EXPECT_FALSE(faces.mono.fallbacks);
    // And the text system draws each of them with the face meant.
    auto family_of = [&](vorn::Font const& font) {
        auto id = platform->font_id(font);
        return id ? platform->family_name(*id) : id.error().chain_text();
    };
    EXPECT_EQ(family_of(faces.sans), "Inter");
    EXPECT_EQ(family_of(faces.serif), "Libre Baskerville");
    EXPECT_EQ(family_of(faces.mono), "Liberation Mono");
}

TEST(TypeScale, TheEntriesKeepTheirWrittenValues)
{
    struct Case {
        TypeStyle const& style;
        TypeStyle expected;
        float line_pixels;  // at 16 pixels per rem
    } const cases[] = {
        {type_scale::caption, {0.75f, 500, 1.3334f, 0.01f, Face::Sans}, 16},
        {type_scale::small, {0.8125f, 400, 1.3847f, 0, Face::Sans}, 18},
        {type_scale::small_medium, {0.8125f, 500, 1.2308f, 0, Face::Sans}, 16},
        {type_scale::body, {0.875f, 400, 1.4286f, -0.004f, Face::Sans}, 20},
        {type_scale::body_medium, {0.875f, 500, 1.4286f, -0.004f, Face::Sans}, 20},
        {type_scale::label, {0.875f, 500, 1.2858f, -0.004f, Face::Sans}, 18},
        {type_scale::body_large, {1.0f, 400, 1.5f, -0.008f, Face::Sans}, 24},
        {type_scale::title, {1.0f, 500, 1.375f, -0.008f, Face::Sans}, 22},
        {type_scale::serif_title, {1.0f, 400, 1.25f, -0.021875f, Face::Serif}, 20},
        {type_scale::heading, {1.5f, 500, 1.2084f, -0.015f, Face::Sans}, 29},
        {type_scale::serif_heading, {1.5f, 400, 1.2084f, -0.015f, Face::Serif}, 29},
        {type_scale::display, {1.75f, 500, 1.2143f, -0.02f, Face::Sans}, 34},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.style, c.expected) << c.style.size;
        // Stored as written, not as the exact fraction: the line height is whole pixels once rounded.
        EXPECT_EQ(std::floor(c.style.size * 16.0f * c.style.line_height), c.line_pixels) << c.style.size;
    }
    EXPECT_NE(type_scale::caption.line_height, 16.0f / 12.0f);
    EXPECT_EQ(static_cast<int>(Face::Sans), 0);
    EXPECT_EQ(static_cast<int>(Face::Serif), 1);
    EXPECT_EQ(static_cast<int>(Face::Mono), 2);
}

TEST(TypeScale, TheThemesFontOfAnEntryIsItsFaceAtItsWeight)
{
    Theme theme;
    theme.faces.sans = {"Orlith Sans", {}, vorn::FontFallbacks({"Inter"}), 400, vorn::FontStyle::Normal};
    theme.faces.serif = {"Orlith Serif", vorn::FontFeatures({{SharedString("onum"), 1}}), std::nullopt, 400, vorn::FontStyle::Italic};
    vorn::Font const label = theme.font(type_scale::label);
    EXPECT_EQ(label, (vorn::Font{"Orlith Sans", {}, vorn::FontFallbacks({"Inter"}), 500, vorn::FontStyle::Normal}));
    vorn::Font const heading = theme.font(type_scale::serif_heading);
    EXPECT_EQ(heading, (vorn::Font{"Orlith Serif", vorn::FontFeatures({{SharedString("onum"), 1}}), std::nullopt, 400,
                                   vorn::FontStyle::Italic}));
}

}  // namespace
}  // namespace theme
