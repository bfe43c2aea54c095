// Wheel steps over a long page, drawn the way a window draws its frames: the renderer moves what the
// last frame drew and rasterises only the band the move uncovered (and the scrollbar), and what it
// shows then is what drawing the frame whole shows.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "editor/tests/view_fixture.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace editor::wheel_step_test {
namespace {

using testing::ViewFixture;
using vorn::px;

constexpr int width = 720;
constexpr int height = 420;

// Paragraphs of many lengths under headings: rows and blocks sit at fractional heights, so a step
// of whole lines is no whole number of pixels.
std::string long_page()
{
    std::string text = "<h2>The Salt Road</h2>";
    char const* sentences[] = {
        "The caravan left before dawn. ",
        "Nobody spoke of the well that had failed, or of the boy who had gone to look for it. ",
        "Salt crusted the harness. ",
        "By noon the dunes had flattened into a plain the colour of old bone, and the camels slowed. ",
    };
    for (int i = 0; i < 48; ++i) {
        if (i % 12 == 11) {
            text += "<h3>Part " + std::to_string(i / 12 + 2) + "</h3>";
        }
        text += "<p>";
        for (int s = 0; s <= i % 5; ++s) {
            text += sentences[(i + s) % 4];
        }
        text += "</p>";
    }
    return text;
}

struct WheelStep : vorn_linux::testing::GlTest {};

int area(vorn::Bounds<vorn::DevicePixels> const& r) { return r.size.width.value * r.size.height.value; }

TEST_F(WheelStep, EachStepMovesWhatWasDrawnAndDrawsOnlyWhatItUncovers)
{
    ViewFixture f(long_page(), {px(width), px(height)}, false, renderer_->sprite_atlas());
    vorn::Size<vorn::DevicePixels> const size{vorn::DevicePixels(width), vorn::DevicePixels(height)};
    renderer_->update_drawable_size(size);
    vorn_linux::OffscreenTarget shown(size);
    auto scene = [&] { return f.with_window([](vorn::Window& window, vorn::App&) { return window.rendered_scene(); }); };
    {
        vorn::Scene first = scene();
        ASSERT_TRUE(renderer_->render_plan(first, shown.framebuffer(), renderer_->plan_frame(first, 0)));
    }
    float const line = f.frame().placed.front().style.line_height;
    ASSERT_NE(std::round(3 * line), 3 * line) << "the page's lines are no whole number of pixels";

    struct Case {
        char const* name;
        vorn::ScrollDelta delta;
        int repeat;
    };
    Case const cases[] = {
        {"three lines down", vorn::ScrollDelta::in_lines({0.0f, -3.0f}), 4},
        {"a line up", vorn::ScrollDelta::in_lines({0.0f, 1.0f}), 2},
        {"a touchpad's fraction down", vorn::ScrollDelta::in_pixels({px(0), px(-7.6f)}), 5},
    };
    for (Case const& c : cases) {
        float asked = 0.0f;
        int moved = 0;
        for (int step = 0; step < c.repeat; ++step) {
            SCOPED_TRACE(::testing::Message() << c.name << ", step " << step);
            // A line is the first row's in view.
            asked += c.delta.to_pixels(px(f.frame().placed.front().style.line_height)).y.value;
            f.input(vorn::ScrollWheelEvent{{px(360), px(200)}, c.delta, {}});
            vorn::Scene now = scene();
            vorn_linux::FramePlan const plan = renderer_->plan_frame(now, 1);
            ASSERT_TRUE(plan.copy);
            moved += plan.copy->dy;
            int drawn = 0;
            for (auto const& r : plan.redraw) {
                drawn += area(r);
            }
            EXPECT_LE(drawn, std::abs(plan.copy->dy) * width + width * height / 8)
                << "the uncovered band and the scrollbar, not the page";
            ASSERT_TRUE(renderer_->render_plan(now, shown.framebuffer(), plan));

            vorn_linux::OffscreenTarget whole(size);
            ASSERT_TRUE(renderer_->render_frame(now, whole.framebuffer()));
            EXPECT_EQ(shown.read_rgba(), whole.read_rgba()) << "what a whole redraw shows";
        }
        // The fractions each step left over are carried: the page went as far as the wheel asked.
        EXPECT_LE(std::abs(float(moved) - asked), 0.5f) << c.name;
    }
}

}  // namespace
}  // namespace editor::wheel_step_test
