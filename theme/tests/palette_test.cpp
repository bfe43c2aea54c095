// The palettes' colours and shadows.

#include "theme/palette.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "theme/canvas.h"

namespace theme {
namespace {

using vorn::Hsla;

// A colour as the sRGB hex it draws, each channel rounded.
std::uint32_t hex_of(Hsla colour)
{
    vorn::Rgba const c = vorn::Rgba::from(colour);
    // Rounds to the nearest step, so 0.75 gives 191.25 and then 0xBF. Channels must lie in 0 to 1:
    // a larger value would spill into the neighbouring channel once shifted. Alpha is dropped, so
    // callers compare it separately.
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// Searches the names in index order and returns a reference into the palette, which must outlive
// it. An unknown name records a failure and yields a static empty colour, so the reference stays
// valid and the test can go on.
Hsla const& by_name(Palette const& palette, std::string_view name)
{
    for (std::size_t i = 0; i < Palette::colour_count; ++i) {
        if (Palette::colour_name(i) == name) {
            return palette.colour(i);
        }
    }
    ADD_FAILURE() << "no colour named " << name;
    static Hsla const none{};
    return none;
}

// The expected values of one colour in both palettes, with the hex holding RGB only and alpha kept
// beside it as a float.
struct Entry {
    std::string_view name;
    std::uint32_t light;
    float light_alpha;
    std::uint32_t dark;
    float dark_alpha;
};

// Checks both palettes without stopping at the first mismatch. The hex comparison tolerates
// differences that vanish in rounding to 8 bits; alpha is held to float precision.
void expect_entry(Palette const& light, Palette const& dark, Entry const& e)
{
    Hsla const& l = by_name(light, e.name);
    Hsla const& d = by_name(dark, e.name);
    EXPECT_EQ(hex_of(l), e.light) << e.name << " light";
    EXPECT_EQ(hex_of(d), e.dark) << e.name << " dark";
    EXPECT_FLOAT_EQ(l.a, e.light_alpha) << e.name << " light";
    EXPECT_FLOAT_EQ(d.a, e.dark_alpha) << e.name << " dark";
}

// Written out by hand, one or two rows of each kind: plain, translucent, the tones and the
// blended canvas colours (whose hex is the rounded blend).
TEST(Palette, HandPickedRowsOfEachKindHaveTheirValues)
{
    // These values do not come from the colour table macro, so a wrong number in the table fails
    // here even though the test that expands the table would agree with it.
    Entry const rows[] = {
        {"accent", 0x2B6EF5, 1.0f, 0x3D82FF, 1.0f},
        {"text", 0x0E0E0E, 1.0f, 0xFCFCFC, 1.0f},
        {"on_primary", 0xFFFFFF, 1.0f, 0x0E0E0E, 1.0f},
        {"primary_hover", 0x3F3F3F, 1.0f, 0xD4D4D4, 1.0f},
        {"destructive_pressed", 0xB91C1C, 1.0f, 0xDC2626, 1.0f},
        {"scrim", 0x080808, 0.478f, 0x000000, 0.639f},
        {"veil", 0xFFFFFF, 0.741f, 0x0E0E0E, 0.741f},
        {"text_selection", 0x4091F0, 0.122f, 0x4091F0, 0.122f},
        {"tone_19", 0x888888, 1.0f, 0x888888, 1.0f},
        {"tone_62", 0xFAFAFA, 0.75f, 0x0F0F0F, 0.8f},
        {"tone_77", 0xEFEBE5, 1.0f, 0x201B18, 1.0f},
        {"tone_103", 0xDBDBDB, 1.0f, 0x333333, 1.0f},
        {"canvas_line_strong", 0x6F6F6F, 0.68f, 0xA0A0A0, 0.68f},
        {"canvas_accent", 0x3465C9, 1.0f, 0x5D90ED, 1.0f},
        {"canvas_tint_1_fill", 0xFDF2F0, 1.0f, 0x473C3A, 1.0f},
        {"canvas_tint_4_ink", 0x787878, 1.0f, 0xDCDCDC, 1.0f},
        {"canvas_tint_6_ink", 0x76958C, 1.0f, 0xDAF9F0, 1.0f},
    };
    Palette const light = Palette::light();
    Palette const dark = Palette::dark();
    for (auto const& row : rows) {
        expect_entry(light, dark, row);
    }
}

// Expands the colour table into one block of checks per entry, with i counting the expansions. An
// entry moved without renumbering fails on its index. The address comparison ties each index to
// its field, which comparing values could not do where two fields hold the same colour.
TEST(Palette, EveryEntryDrawsItsTableHexAndTheIndexIsTheFieldOrder)
{
    Palette const light = Palette::light();
    Palette const dark = Palette::dark();
    std::size_t i = 0;
#define ORLITH_THEME_CHECK(index, name, l, la, d, da)                    \
    EXPECT_EQ(index, i);                                                 \
    EXPECT_EQ(Palette::colour_name(i), #name);                           \
    EXPECT_EQ(&light.colour(i), &light.name);                            \
    expect_entry(light, dark, Entry{#name, l, la, d, da});               \
    ++i;
    ORLITH_THEME_COLOURS(ORLITH_THEME_CHECK)
#undef ORLITH_THEME_CHECK
    EXPECT_EQ(i, Palette::colour_count);
    // Fixed by hand, so that inserting or reordering entries fails even when the table is
    // renumbered consistently.
    EXPECT_EQ(Palette::colour_name(0), "accent");
    EXPECT_EQ(Palette::colour_name(86), "canvas_accent");
    EXPECT_EQ(Palette::colour_name(103), "tone_103");
}

// Compares the stored HSLA values themselves, where the hex checks would let through a difference
// too small to change a rounded channel.
TEST(Palette, ThePlainColoursAreTheExactConversionOfTheirHex)
{
    Palette const light = Palette::light();
    EXPECT_EQ(light.accent, vorn::rgb(0x2B6EF5));
    EXPECT_EQ(light.scrim, vorn::rgb(0x080808).alpha(0.478f));
    EXPECT_EQ(Palette::dark().surface, vorn::rgb(0x0F0F0F));
}

TEST(Palette, TheShadowLists)
{
    // One expected shadow: a pointer to the palette member holding the list, which palette to
    // read, and the position in that list.
    struct Case {
        std::vector<vorn::BoxShadow> Palette::*list;
        bool dark;
        std::size_t entry;
        std::uint32_t colour;
        float alpha, y, blur, spread;
    } const cases[] = {
        {&Palette::shadow_popover, false, 0, 0x080808, 0.102f, 4, 8, 0},
        {&Palette::shadow_popover, false, 2, 0x080808, 0.039f, 0, 0, 1},
        {&Palette::shadow_large, false, 0, 0x080808, 0.2f, 24, 32, 0},
        {&Palette::shadow_card, false, 0, 0x080808, 0.078f, 1, 1.5f, 0},
        {&Palette::shadow_card, false, 2, 0x080808, 0.031f, 5, 8, 0},
        {&Palette::shadow_popover, true, 0, 0xFFFFFF, 0.122f, 0, 0, 0.5f},
        {&Palette::shadow_large, true, 1, 0x000000, 0.2f, 28, 36, 0},
        {&Palette::shadow_card, true, 2, 0x000000, 0.059f, 6, 9, 0},
    };
    Palette const palettes[] = {Palette::light(), Palette::dark()};
    for (auto const& c : cases) {
        // The bool serves as the index, so the light palette has to come first in the array.
        auto const& list = palettes[c.dark].*c.list;
        // Guards the indexing below, as the cases reach up to entry 2; a list of another length
        // ends the test.
        ASSERT_EQ(list.size(), 3u);
        auto const& s = list[c.entry];
        EXPECT_EQ(s.color, vorn::rgb(c.colour).alpha(c.alpha)) << c.entry << " " << c.dark;
        EXPECT_EQ(s.offset.x.value, 0.0f);
        EXPECT_EQ(s.offset.y.value, c.y);
        EXPECT_EQ(s.blur_radius.value, c.blur);
        EXPECT_EQ(s.spread_radius.value, c.spread);
        EXPECT_FALSE(s.inset);
    }
    for (auto const& palette : palettes) {
        EXPECT_TRUE(palette.shadow_none.empty());
    }
}

TEST(CanvasMix, TheWeightGoesToTheFirstColour)
{
    Hsla const red = vorn::rgb(0xFF0000);
    Hsla const blue = vorn::rgba(0x0000FF80);
    // The colour channels are weighted without regard to alpha, and alpha is weighted the same way
    // by itself. Red over half-clear blue at 0.75 gives red 191.25, or 0xBF, and blue 63.75, or
    // 0x40, with alpha 0.75 + 0.25 * 128 / 255, about 0.875. Swapping the colours swaps the
    // channels, which shows whose weight it is.
    struct Case {
        Hsla a, b;
        float weight;
        std::uint32_t hex;
        float alpha;
    } const cases[] = {
        {red, blue, 1.0f, 0xFF0000, 1.0f},
        {red, blue, 0.0f, 0x0000FF, 128.0f / 255.0f},
        {red, blue, 0.75f, 0xBF0040, 0.75f + 0.25f * 128.0f / 255.0f},
        {blue, red, 0.75f, 0x4000BF, 0.25f + 0.75f * 128.0f / 255.0f},
    };
    for (auto const& c : cases) {
        Hsla const mixed = canvas::mix(c.a, c.b, c.weight);
        EXPECT_EQ(hex_of(mixed), c.hex) << c.weight;
        EXPECT_NEAR(mixed.a, c.alpha, 1e-6f) << c.weight;
    }
    // A weight of 1 gives the first colour back, up to the round trip through RGB.
    Hsla const accent = vorn::rgb(0x2B6EF5);
    Hsla const back = canvas::mix(accent, blue, 1.0f);
    EXPECT_NEAR(back.h, accent.h, 1e-6f);
    EXPECT_NEAR(back.s, accent.s, 1e-6f);
    EXPECT_NEAR(back.l, accent.l, 1e-6f);
    // Exact, unlike the others: the second colour's alpha has weight 0 and must leave no trace.
    EXPECT_EQ(back.a, 1.0f);
}

}  // namespace
}  // namespace theme
