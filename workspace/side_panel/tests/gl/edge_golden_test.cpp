// The chat's resize edge focused from the keyboard, through the real renderer, in the light and the
// dark palette: the panel widened to its widest by End, with the edge's focus ring over its left
// side.

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "ui/init.h"
#include "ui/tests/kit_fixture.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "workspace/side_panel/beside.h"

namespace workspace::side_panel {
namespace {

using beside::Beside;
using vorn::px;

// Builds a small window with an empty page column and a `Beside` next to it, drives it with real
// focus and key input, and compares the rendered image with a stored one per palette.
// `focused_edge` works in a fixed order: palette and window size first, then the panel, then a
// draw after the showing, after the focus and after the key, so that each step acts on a laid-out
// frame. `Chat` is a plain bordered surface in place of the panel's content.
constexpr int width = 1100;
constexpr int height = 320;

struct Chat {
    vorn::AnyElement render(vorn::Window&, vorn::Context<Chat>& cx)
    {
        theme::Palette const& palette = theme::ActiveTheme::theme(cx).palette();
        return vorn::into_any_element(vorn::div().size_full().border_l(px(1)).border_color(palette.divider).bg(palette.surface_raised));
    }
};

class EdgeGolden : public vorn_linux::testing::GlTest {
protected:
    EdgeGolden() { golden_dir_ = "side_panel/tests/gl/golden"; }

    vorn_linux::testing::Rendered focused_edge(bool dark)
    {
        // The root closure is handed to the fixture before a `Beside` can be made, since making
        // one needs the fixture's context. The shared slot bridges that: the row has only the page
        // column until the slot is filled.
        auto slot = std::make_shared<std::optional<vorn::Entity<Beside>>>();
        ui::testing::KitFixture f([slot](vorn::Window&, vorn::App& app) {
            theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
            vorn::Div row = ui::testing::page().flex().flex_row().bg(palette.surface).child(vorn::div().flex_1().h_full());
            if (*slot) {
                row = std::move(row).child(vorn::AnyView(**slot));
            }
            return vorn::into_any_element(std::move(row));
        });
        f.cx.update([&](vorn::App& app) {
            ui::init(app);
            app.reduced_motion = true;
            app.global_mut<theme::Theme>().is_dark = dark;
        });
        f.platform->simulate_resize({px(float(width)), px(float(height))}, 1.0f);
        auto beside = f.cx.new_entity<Beside>([](vorn::Context<Beside>& c) { return Beside(c.focus_handle()); });
        auto chat = f.cx.new_entity<Chat>([](vorn::Context<Chat>&) { return Chat{}; });
        f.cx.update_entity(beside, [&](Beside& b, vorn::Context<Beside>& c) {
            b.set_sidebar_open(false, c);
            b.show(beside::ShownPanel{vorn::AnyView(chat), true}, c);
        });
        *slot = beside;
        // Set before the first draw, so sprites are placed in the atlas of the same renderer that
        // later turns the scene into an image.
        f.with_window([&](vorn::Window& window, vorn::App&) { window.set_sprite_atlas(renderer_->sprite_atlas()); });
        f.draw();
        vorn::FocusHandle const edge = f.cx.read_entity(beside, [](Beside const& b, vorn::App&) { return b.width.edge_focus; });
        f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(edge, app); });
        f.draw();
        f.key("end");
        f.draw();
        vorn_linux::testing::Rendered image;
        f.with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            image = render(scene, width, height);
        });
        // `slot` is declared before the fixture and so outlives it. Emptying it here releases the
        // entity handle while the app that owns the entity still exists.
        slot->reset();
        return image;
    }
};

TEST_F(EdgeGolden, TheFocusedEdge)
{
    expect_golden("side_panel_focused_edge_light", focused_edge(false), 6);
    expect_golden("side_panel_focused_edge_dark", focused_edge(true), 6);
}

}  // namespace
}  // namespace workspace::side_panel
