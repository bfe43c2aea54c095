// The light and dark palettes and the names of their colours.

#include "theme/palette.h"

#include <cstdint>

#include "theme/canvas.h"
#include "util/fatal.h"

namespace theme {

namespace {

using vorn::BoxShadow;
using vorn::Hsla;
using vorn::px;

Hsla hex(std::uint32_t rgb, float alpha) { return vorn::rgb(rgb).alpha(alpha); }

BoxShadow shadow(std::uint32_t rgb, float alpha, float x, float y, float blur, float spread = 0.0f)
{
    return BoxShadow{hex(rgb, alpha), {px(x), px(y)}, px(blur), px(spread)};
}

// The canvas's six card tints, the same under both appearances; each palette blends them with its
// own surface and text.
constexpr std::uint32_t canvas_tint_bases[] = {0xF7C9C2, 0xF7C2DF, 0xC2C8F7, 0xC5C5C5, 0xC2E0F7, 0xC2F7E8};

// Must run after the colour table has been written into `p`: it reads accent, text_secondary,
// surface and text from there, and overwrites the table's hex for the blended entries.
void blend_canvas_colours(Palette& p)
{
    // In light, red is 0.74 of 43 plus 0.26 of 77, about 52, the 0x34 that the table's row
    // carries.
    p.canvas_accent = canvas::mix(p.accent, p.text_secondary, 0.74f);
    Hsla* const tints[][2] = {
        {&p.canvas_tint_1_fill, &p.canvas_tint_1_ink}, {&p.canvas_tint_2_fill, &p.canvas_tint_2_ink},
        {&p.canvas_tint_3_fill, &p.canvas_tint_3_ink}, {&p.canvas_tint_4_fill, &p.canvas_tint_4_ink},
        {&p.canvas_tint_5_fill, &p.canvas_tint_5_ink}, {&p.canvas_tint_6_fill, &p.canvas_tint_6_ink},
    };
    // Row i of `tints` takes base i, so both lists must keep the same length and order.
    for (std::size_t i = 0; i < std::size(tints); ++i) {
        // For the first tint in light, red 247 over a surface of 255 gives a fill of about 253
        // (0xFD), and over a text of 14 an ink of about 149 (0x95).
        Hsla const base = vorn::rgb(canvas_tint_bases[i]);
        *tints[i][0] = canvas::mix(base, p.surface, 0.24f);
        *tints[i][1] = canvas::mix(base, p.text, 0.58f);
    }
}

// A member pointer instead of an address, so that one table serves the light and the dark palette
// alike.
struct ColourField {
    Hsla Palette::*field;
    std::string_view name;
};

constexpr ColourField colour_fields[] = {
#define ORLITH_THEME_COLOUR_ENTRY(index, name, light, light_alpha, dark, dark_alpha) {&Palette::name, #name},
    ORLITH_THEME_COLOURS(ORLITH_THEME_COLOUR_ENTRY)
#undef ORLITH_THEME_COLOUR_ENTRY
};
// A row added to or taken from the table fails to build until colour_count follows.
static_assert(std::size(colour_fields) == Palette::colour_count);

// The table's index column is the field order: a row moved without its index fails to build.
constexpr std::size_t table_indices[] = {
#define ORLITH_THEME_COLOUR_INDEX(index, name, light, light_alpha, dark, dark_alpha) index,
    ORLITH_THEME_COLOURS(ORLITH_THEME_COLOUR_INDEX)
#undef ORLITH_THEME_COLOUR_INDEX
};
constexpr bool indices_in_order()
{
    for (std::size_t i = 0; i < std::size(table_indices); ++i) {
        if (table_indices[i] != i) {
            return false;
        }
    }
    return true;
}
static_assert(indices_in_order());

}  // namespace

// The reference points into this palette and lasts only as long as it does. The index is checked
// first because the array access below has no bounds check of its own.
Hsla const& Palette::colour(std::size_t index) const
{
    if (index >= colour_count) {
        util::fatal("a palette holds 104 colours");
    }
    return this->*colour_fields[index].field;
}

std::string_view Palette::colour_name(std::size_t index)
{
    if (index >= colour_count) {
        util::fatal("a palette holds 104 colours");
    }
    return colour_fields[index].name;
}

Palette Palette::light()
{
    Palette p;
    // Shadows stand outside the colour table and are set by hand for each look; shadow_none is
    // left as an empty list.
    p.shadow_popover = {shadow(0x080808, 0.102f, 0, 4, 8), shadow(0x080808, 0.059f, 0, 1, 2),
                        shadow(0x080808, 0.039f, 0, 0, 0, 1)};
    p.shadow_large = {shadow(0x080808, 0.2f, 0, 24, 32), shadow(0x080808, 0.102f, 0, 8, 12),
                      shadow(0x080808, 0.078f, 0, 0, 0, 1)};
    p.shadow_card = {shadow(0x080808, 0.078f, 0, 1, 1.5f), shadow(0x080808, 0.039f, 0, 0, 0, 1),
                     shadow(0x080808, 0.031f, 0, 5, 8)};
// Expands to one assignment per row from the light pair, as in p.accent = hex(0x2B6EF5, 1.0f); the
// dark pair is dropped.
#define ORLITH_THEME_LIGHT(index, name, light, light_alpha, dark, dark_alpha) p.name = hex(light, light_alpha);
    ORLITH_THEME_COLOURS(ORLITH_THEME_LIGHT)
#undef ORLITH_THEME_LIGHT
    blend_canvas_colours(p);
    return p;
}

Palette Palette::dark()
{
    Palette p;
    // Each dark list starts with a white ring, without offset or blur and spread by half a pixel,
    // where the light lists use a black-toned ring of one pixel.
    p.shadow_popover = {shadow(0xFFFFFF, 0.122f, 0, 0, 0, 0.5f), shadow(0x000000, 0.102f, 0, 6, 10),
                        shadow(0x000000, 0.078f, 0, 2, 3)};
    p.shadow_large = {shadow(0xFFFFFF, 0.149f, 0, 0, 0, 0.5f), shadow(0x000000, 0.2f, 0, 28, 36),
                      shadow(0x000000, 0.102f, 0, 10, 14)};
    p.shadow_card = {shadow(0xFFFFFF, 0.141f, 0, 0, 0, 0.5f), shadow(0x000000, 0.078f, 0, 1, 1.5f),
                     shadow(0x000000, 0.059f, 0, 6, 9)};
#define ORLITH_THEME_DARK(index, name, light, light_alpha, dark, dark_alpha) p.name = hex(dark, dark_alpha);
    ORLITH_THEME_COLOURS(ORLITH_THEME_DARK)
#undef ORLITH_THEME_DARK
    blend_canvas_colours(p);
    return p;
}

}  // namespace theme
