// The kit's colour roles in both appearances.

#include "ui/roles.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

namespace ui {
namespace {

// Palette colours are compared with written-out hex values, once for the light and once for the
// dark appearance. `hex_of` turns an HSLA colour back into a 0xRRGGBB number and drops its alpha,
// so the tests compare alpha on the colour itself. A role is a pointer to a palette member, which
// lets one table row be read from both palettes with `.*`. The second test uses the same
// conversion on the shadow lists that `raised_shadows` gives for each palette.
std::uint32_t hex_of(vorn::Hsla colour)
{
    vorn::Rgba const c = vorn::Rgba::from(colour);
    // Rounds instead of truncating, since the trip through HSL can leave a channel a hair below
    // its whole number: 13.9999 must give 14, not 13. Channels are expected within 0 to 1; a
    // larger one would spill into its neighbour's bits.
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
    // Channels of 43, 110 and 245 give 0x2b, 0x6e and 0xf5, packed as 0x2b6ef5.
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

struct RoleRow {
    // Printed with a failed check, since the loop's line number is the same for all rows.
    std::string_view name;
    roles::Role role;
    std::uint32_t light;
    std::uint32_t dark;
    // A row that names no alphas demands a fully opaque colour in both appearances; only the two
    // translucent sidebar rows set them.
    float light_alpha = 1.0f;
    float dark_alpha = 1.0f;
};

// The kit's roles with the light and dark values its controls are drawn to.
TEST(Roles, EveryKitRoleHasItsLightAndDarkValues)
{
    // Light comes before dark in each row. The table is written by hand, so a new role is checked
    // only once it has a row here. Neighbouring states need not shift the same way in both
    // columns: `danger_hover` is darker than `danger` in light and lighter in dark.
    RoleRow const rows[] = {
        {"text", roles::text, 0x0e0e0e, 0xfcfcfc},
        {"text_secondary", roles::text_secondary, 0x4d4d4d, 0xb8b8b8},
        {"text_muted", roles::text_muted, 0x6f6f6f, 0xa0a0a0},
        {"text_placeholder", roles::text_placeholder, 0x6f6f6f, 0x888888},
        {"text_faint", roles::text_faint, 0x888888, 0x6b6b6b},
        {"text_disabled", roles::text_disabled, 0xa0a0a0, 0x6b6b6b},
        {"text_error", roles::text_error, 0xb4232f, 0xff9696},
        {"text_on_primary", roles::text_on_primary, 0xffffff, 0x0e0e0e},
        {"text_on_danger", roles::text_on_danger, 0xffffff, 0xffffff},
        {"surface", roles::surface, 0xffffff, 0x0f0f0f},
        {"surface_raised", roles::surface_raised, 0xffffff, 0x1e1e1e},
        {"surface_sunken", roles::surface_sunken, 0xfafafa, 0x181818},
        {"background", roles::background, 0xfafafa, 0x0a0a0a},
        {"border", roles::border, 0xe8e8e8, 0x333333},
        {"border_subtle", roles::border_subtle, 0xeeeeee, 0x242424},
        {"border_disabled", roles::border_disabled, 0xe8e8e8, 0x242424},
        {"border_error", roles::border_error, 0xc92a37, 0xff9696},
        {"focus_ring", roles::focus_ring, 0x358df5, 0x4f9cf6},
        {"fill_hover", roles::fill_hover, 0xeeeeee, 0x242424},
        {"fill_hover_alt", roles::fill_hover_alt, 0xeeeeee, 0x333333},
        {"fill_pressed", roles::fill_pressed, 0xe8e8e8, 0x333333},
        {"fill_selected", roles::fill_selected, 0xf3f3f3, 0x242424},
        {"fill_disabled", roles::fill_disabled, 0xf3f3f3, 0x181818},
        {"primary", roles::primary, 0x0e0e0e, 0xfcfcfc},
        {"primary_hover", roles::primary_hover, 0x343434, 0xe4e4e4},
        {"primary_pressed", roles::primary_pressed, 0x3f3f3f, 0xd4d4d4},
        {"danger", roles::danger, 0xdc2626, 0xb91c1c},
        {"danger_hover", roles::danger_hover, 0xb91c1c, 0xdc2626},
        {"danger_pressed", roles::danger_pressed, 0xa31919, 0xe03030},
        {"accent", roles::accent, 0x2b6ef5, 0x3d82ff},
        {"accent_strong", roles::accent_strong, 0x0c70e5, 0x4f9cf6},
        {"track_off", roles::track_off, 0xc7c7c7, 0x5c5c5c},
        {"white", roles::white, 0xffffff, 0xffffff},
        {"link", roles::link, 0x0c70e5, 0x4f9cf6},
        {"link_hover", roles::link_hover, 0x0c70e5, 0x4f9cf6},
        {"sidebar_hover", roles::sidebar_hover, 0xeeeeee, 0x1e1e1e},
        {"sidebar_pressed", roles::sidebar_pressed, 0xeeeeee, 0x1e1e1e},
        {"sidebar_hover_translucent", roles::sidebar_hover_translucent, 0x000000, 0xffffff, 0.031f, 0.039f},
        {"sidebar_pressed_translucent", roles::sidebar_pressed_translucent, 0x000000, 0xffffff, 0.051f, 0.059f},
    };
    theme::Palette const light = theme::Palette::light();
    theme::Palette const dark = theme::Palette::dark();
    for (RoleRow const& row : rows) {
        // `EXPECT` rather than `ASSERT`, so one wrong colour does not hide the rows after it.
        EXPECT_EQ(hex_of(light.*row.role), row.light) << row.name;
        EXPECT_EQ(hex_of(dark.*row.role), row.dark) << row.name;
        EXPECT_FLOAT_EQ((light.*row.role).a, row.light_alpha) << row.name;
        EXPECT_FLOAT_EQ((dark.*row.role).a, row.dark_alpha) << row.name;
    }
}

TEST(Roles, RaisedShadowsAreTheThreeOfEachAppearance)
{
    // The shadow lists are bound by reference below, so the palettes are named variables that
    // outlive those references.
    theme::Palette const light_palette = theme::Palette::light();
    theme::Palette const dark_palette = theme::Palette::dark();
    auto const& light = roles::raised_shadows(light_palette);
    auto const& dark = roles::raised_shadows(dark_palette);
    // These must stop the test on failure, because the checks below index up to element 2.
    ASSERT_EQ(light.size(), 3u);
    ASSERT_EQ(dark.size(), 3u);
    EXPECT_EQ(hex_of(light[0].color), 0x080808u);
    EXPECT_NEAR(light[0].color.a, 0.078f, 1e-4f);
    EXPECT_FLOAT_EQ(light[2].offset.y.value, 5.0f);
    EXPECT_FLOAT_EQ(light[2].blur_radius.value, 8.0f);
    EXPECT_EQ(hex_of(dark[0].color), 0xffffffu);
    EXPECT_FLOAT_EQ(dark[0].spread_radius.value, 0.5f);
    EXPECT_FLOAT_EQ(dark[2].offset.y.value, 6.0f);
}

}  // namespace
}  // namespace ui
