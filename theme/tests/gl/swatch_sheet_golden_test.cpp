// The theme as it draws: both palettes as swatches with the three shadow lists under cards, and a
// line of each face in each entry of the type scale, through the real text system and renderer.

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "theme/theme.h"
#include "vorn/text/window_text_system.h"
#include "vorn/window/scene_paint_target.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace theme {
namespace {

using vorn::Bounds;
using vorn::Pixels;
using vorn::px;

// Paints one tall sheet into a scene, renders it with the GL fixture and compares the pixels with
// a stored image. Sheet carries a running y that starts at 0: each section fills its own
// background at y, draws over it, then moves y down by its full height, so the order of the calls
// is the order on the sheet. The light palette comes first, then the dark one, then the type
// scale. The theme is built directly from palettes and resolved faces, with no application or
// theme global involved.
constexpr float sheet_width = 720;
constexpr float swatch = 24;
constexpr float gap = 3;
constexpr std::size_t columns = 26;

Bounds<Pixels> box(float x, float y, float w, float h) { return {{px(x), px(y)}, {px(w), px(h)}}; }

struct Sheet {
    vorn::ScenePaintTarget& target;
    vorn::WindowTextSystem& text;
    Theme const& theme;
    float y = 0;

    // Shapes the line as a single run covering all its bytes and paints it at the current y, which
    // it leaves alone; the caller advances it. A paint error is recorded as a failure but the
    // sheet goes on.
    void text_line(std::string const& line, vorn::Font const& font, float x, float size, float line_height,
                   float tracking, vorn::Hsla color)
    {
        vorn::TextRun run;
        run.len = line.size();
        run.font = font;
        run.color = color;
        run.letter_spacing = tracking;
        auto shaped = text.shape_line(util::SharedString(line), px(size), std::span<vorn::TextRun const>(&run, 1));
        auto painted = shaped.paint({px(x), px(y)}, px(line_height), vorn::TextAlign::Left, std::nullopt, target);
        EXPECT_TRUE(painted) << (painted ? "" : painted.error().chain_text());
    }

    // The 104 colours in field order on the palette's own background, then a card under each
    // shadow list.
    void palette(Palette const& p)
    {
        // Division rounded up, so a partly filled last row still counts: (104 + 25) / 26 = 4 rows.
        // The height is then 12 + 4 * 27 + 12 + 64 + 24 = 220.
        float const rows = static_cast<float>((Palette::colour_count + columns - 1) / columns);
        float const height = 12 + rows * (swatch + gap) + 12 + 64 + 24;
        target.paint_fill(box(0, y, sheet_width, height), p.app_background);
        for (std::size_t i = 0; i < Palette::colour_count; ++i) {
            // Index 30, for example, falls in column 4 of row 1: x = 12 + 4 * 27 = 120 and top = y
            // + 12 + 27. A full row ends at 711, inside the 720 of the sheet.
            float const x = 12 + static_cast<float>(i % columns) * (swatch + gap);
            float const top = y + 12 + static_cast<float>(i / columns) * (swatch + gap);
            target.paint_fill(box(x, top, swatch, swatch), p.colour(i));
        }
        float const cards = y + 12 + rows * (swatch + gap) + 12;
        std::vector<vorn::BoxShadow> const* shadows[] = {&p.shadow_popover, &p.shadow_card, &p.shadow_large};
        for (std::size_t i = 0; i < std::size(shadows); ++i) {
            auto const bounds = box(40 + static_cast<float>(i) * 230, cards, 180, 56);
            auto const radii = vorn::Corners<Pixels>::all(px(8));
            // The shadows go down before the card, so that the card covers their middle.
            target.paint_drop_shadows(bounds, radii, *shadows[i]);
            target.paint_quad({.background = vorn::solid_background(p.surface_raised), .bounds = bounds, .corner_radii = radii});
        }
        y += height;
    }

    // One row per entry of the type scale: its name, then a line in each face at its size.
    void type_scale_rows()
    {
        struct Entry {
            char const* name;
            TypeStyle const& style;
        } const entries[] = {
            {"caption", type_scale::caption},       {"small", type_scale::small},
            {"small_medium", type_scale::small_medium}, {"body", type_scale::body},
            {"body_medium", type_scale::body_medium}, {"label", type_scale::label},
            {"body_large", type_scale::body_large}, {"title", type_scale::title},
            {"serif_title", type_scale::serif_title}, {"heading", type_scale::heading},
            {"serif_heading", type_scale::serif_heading}, {"display", type_scale::display},
        };
        Palette const& p = theme.light;
        float const top = y;
        // 12 above and 12 below the rows. The heights are summed before anything is drawn because
        // the background must lie under the text; both loops must round the line height alike, or
        // the rows outgrow the fill.
        float height = 24;
        for (auto const& e : entries) {
            height += std::round(e.style.size * 16 * e.style.line_height);
        }
        target.paint_fill(box(0, top, sheet_width, height), p.surface);
        y += 12;
        for (auto const& e : entries) {
            float const size = e.style.size * 16;
            float const line = std::round(size * e.style.line_height);
            text_line(e.name, theme.font(type_scale::caption), 12, 12, line, type_scale::caption.tracking, p.text_muted);
            Face const faces[] = {Face::Sans, Face::Serif, Face::Mono};
            for (std::size_t i = 0; i < std::size(faces); ++i) {
                // A copy, since e.style refers to the shared type scale entry; only the face
                // changes, so the three samples in a row keep one size and tracking.
                TypeStyle style = e.style;
                style.face = faces[i];
                text_line("Quiet ink", theme.font(style), 120 + static_cast<float>(i) * 200, size, line, style.tracking,
                          p.text);
            }
            y += line;
        }
        // Adds the bottom margin, which the loop's own steps leave out.
        y = top + height;
    }
};

using SwatchSheet = vorn_linux::testing::GlTest;

TEST_F(SwatchSheet, TheThemesPalettesShadowsAndTypeScale)
{
    auto platform = vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf");
    ASSERT_TRUE(platform);
    auto text_system = vorn::TextSystem::create(platform);
    vorn::WindowTextSystem window_text(text_system);
    Theme theme{Palette::light(), Palette::dark(), Faces::resolve(text_system->all_font_names())};

    vorn::Scene scene;
    int const height = 730;
    vorn::ScenePaintTarget target(scene, *renderer_->sprite_atlas(), *text_system, 1.0f, {px(sheet_width), px(height)});
    Sheet sheet{target, window_text, theme};
    sheet.palette(theme.light);
    sheet.palette(theme.dark);
    sheet.type_scale_rows();
    // Two palettes of 220 leave 290 for the type scale. A new colour row or a changed line height
    // shifts this sum, and the image height has to follow it, along with the stored image.
    ASSERT_EQ(sheet.y, height);

    auto image = render(scene, static_cast<int>(sheet_width), height);
    golden_dir_ = "tests/gl/golden";
    expect_golden("swatch_sheet", image, 6);

    // The first swatch of each palette is its accent.
    auto const light_accent = image.at(12 + 12, 12 + 12);
    // Pixel (24, 24) is the centre of the first light swatch, which spans 12 to 36 both ways. This
    // compares exactly and does not depend on the stored image.
    EXPECT_EQ((std::array<int, 3>{light_accent[0], light_accent[1], light_accent[2]}), (std::array<int, 3>{0x2B, 0x6E, 0xF5}));
}

}  // namespace
}  // namespace theme
