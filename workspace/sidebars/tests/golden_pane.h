#pragma once

#include <memory>
#include <string>

#include <fmt/format.h>

#include "ui/icon/assets.h"
#include "workspace/sidebars/tests/pane_fixture.h"
#include "workspace/tests/gl/held_gl.h"

namespace workspace::testing {

// A pane test whose window draws through the GL renderer, `width` by `height`, with the icons and
// motion at rest, and compares its frames with the goldens of `golden_dir`, each named "<name>_light"
// or "<name>_dark".
class GoldenPaneTest : public PaneTest {
protected:
    GoldenPaneTest(std::string golden_dir, int width, int height) : gl{std::move(golden_dir)}, width_(width), height_(height) {}

    static void SetUpTestSuite() { HeldGl::SetUpTestSuite(); }
    static void TearDownTestSuite() { HeldGl::TearDownTestSuite(); }

    void SetUp() override
    {
        gl.SetUp();
        PaneTest::SetUp();
        platform->simulate_resize({vorn::px(static_cast<float>(width_)), vorn::px(static_cast<float>(height_))}, 1.0f);
        cx->update([](vorn::App& app) {
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            app.reduced_motion = true;
        });
        in_window([&](vorn::Window& window, vorn::App&) { window.set_sprite_atlas(gl.renderer_->sprite_atlas()); });
    }
    void TearDown() override
    {
        PaneTest::TearDown();
        gl.TearDown();
    }

    void set_dark(bool dark)
    {
        cx->update([&](vorn::App& app) { app.global_mut<theme::Theme>().is_dark = dark; });
    }
    void expect(std::string const& name, bool dark)
    {
        frame();
        frame();
        expect_as_drawn(name, dark);
    }
    // The frame on screen, drawn however the test drew it last.
    void expect_as_drawn(std::string const& name, bool dark)
    {
        auto const image = in_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return gl.render(scene, width_, height_);
        });
        gl.expect_golden(fmt::format("{}_{}", name, dark ? "dark" : "light"), image, 8);
    }

    HeldGl gl;

private:
    int width_;
    int height_;
};

}  // namespace workspace::testing
