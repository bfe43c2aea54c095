// The continuation at the caret as it draws in the page, through the real text system and
// renderer, in the light and the dark palette: the caret's look with the pointer near it and at
// rest by it, the intents menu open at the caret, the spinner, the failure pill, a continuation
// streaming in, and the finished proposal with its preview's main and revision actions; and the
// resting bar's pulse shown without frames, against frames built at its steps.

#include <gtest/gtest.h>

#include "assist/tests/caret_fixture.h"
#include "ui/icon/assets.h"
#include "ui/popup_opening.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace assist::caret {
namespace {

using testing::Controller;
using vorn::px;
namespace tg = realtime::text_generation;

constexpr int width = 860;
constexpr int height = 520;

constexpr std::string_view page = "<h2>The Harbour</h2>"
                                  "<p>The quiet harbour kept its boats close, and the gulls circled the mast all morning.</p>"
                                  "<p>Nobody on the quay looked up.|</p>";

struct CaretGolden : vorn_linux::testing::GlTest {
    CaretGolden() { golden_dir_ = "tests/gl/golden"; }

    std::unique_ptr<Controller> controller(bool dark)
    {
        auto t = std::make_unique<Controller>(page, host::SettingsState::Read, vorn::Size<vorn::Pixels>{px(width), px(height)}, dark,
                                              renderer_->sprite_atlas());
        t->cx.update([](vorn::App& app) {
            app.reduced_motion = true;
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
        });
        t->focus();
        return t;
    }
    vorn_linux::testing::Rendered shot(Controller& t)
    {
        t.draw();
        t.cx.advance_clock(std::chrono::milliseconds(300));
        t.draw();
        return t.with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return render(scene, width, height);
        });
    }
};

TEST_F(CaretGolden, TheMenuAStreamingContinuationAndItsPreview)
{
    for (bool dark : {false, true}) {
        std::string const suffix = dark ? "_dark" : "_light";
        {
            auto t = controller(dark);
            t->on([](VevuzUvorad& c, vorn::Window& window, auto& ccx) {
                c.open_menu(window, ccx);
                return 0;
            });
            // The menu takes the focus over the frames after it opens.
            t->draw();
            t->draw();
            expect_golden("caret_menu" + suffix, shot(*t), 6);
        }
        {
            auto t = controller(dark);
            t->start(3);
            t->give(tg::Content{1, "The tide came in over the slip, and the boats"});
            t->reveal_all();
            expect_golden("caret_streaming" + suffix, shot(*t), 6);
            t->give(tg::VersionFinal{1, "The tide came in over the slip, and the boats lifted on their ropes.", {}});
            t->give(tg::VersionEnd{1});
            t->reveal_all();
            t->end();
            expect_golden("caret_preview" + suffix, shot(*t), 6);
            t->on([](VevuzUvorad& c, vorn::Window& window, auto& ccx) {
                c.choose_row(rows::revise, window, ccx);
                return 0;
            });
            expect_golden("caret_revision" + suffix, shot(*t), 6);
        }
        {
            // Asked, nothing written yet: the spinner at the caret.
            auto t = controller(dark);
            t->start(3);
            expect_golden("caret_spinner" + suffix, shot(*t), 6);
            t->fail();
            expect_golden("caret_failure" + suffix, shot(*t), 6);
        }
    }
}

TEST_F(CaretGolden, TheCaretsLookNearAndReady)
{
    // Where this page's caret is drawn, after "up.", at the middle of its line.
    vorn::Point<vorn::Pixels> const caret{px(423.0f), px(229.0f)};
    for (bool dark : {false, true}) {
        std::string const suffix = dark ? "_dark" : "_light";
        auto t = controller(dark);
        // The pointer rests after the quiet time of the page's opening.
        t->cx.advance_clock(std::chrono::milliseconds(400));
        t->input(vorn::PlatformInput(vorn::MouseMoveEvent{{caret.x + px(50.0f), caret.y}, std::nullopt, {}}));
        expect_golden("caret_near" + suffix, shot(*t), 6);
        t->input(vorn::PlatformInput(vorn::MouseMoveEvent{{caret.x + px(4.0f), caret.y}, std::nullopt, {}}));
        t->cx.advance_clock(std::chrono::milliseconds(200));
        expect_golden("caret_ready" + suffix, shot(*t), 6);
    }
}

// The resting bar's pulse, each step shown by the window from the frame on screen: its pixels are
// those of a frame built at the same moment, and differ from the step before only where the bar is.
TEST_F(CaretGolden, ThePulseShownWithoutAFrameDrawsTheFrameBuiltAtItsStep)
{
    auto t = controller(false);
    t->cx.update([](vorn::App& app) { app.reduced_motion = false; });
    t->draw();
    auto const pixels = [&] {
        return t->with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return render(scene, width, height);
        });
    };
    vorn_linux::testing::Rendered last = pixels();
    // Where this page's caret is drawn, after "up.", at the middle of its line: the bar and its
    // rounding, and the pixels beside them that the bar's edges cover in part.
    vorn::Bounds<int> const bar{{418, 214}, {12, 32}};
    int steps = 0;
    int changed_steps = 0;
    for (int ms = 1; ms <= 1000; ++ms) {
        t->cx.advance_clock(std::chrono::milliseconds(1));
        t->cx.run_until_parked();
        if (!t->with_window([](vorn::Window& window, vorn::App&) { return window.needs_present(); })) {
            continue;
        }
        SCOPED_TRACE(ms);
        vorn_linux::testing::Rendered const shown = pixels();
        t->on([](VevuzUvorad&, vorn::Window&, auto& ccx) {
            ccx.notify();
            return 0;
        });
        t->with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        t->cx.run_until_parked();
        EXPECT_TRUE(shown.rgba == pixels().rgba) << "the step's pixels differ from the frame built at it";
        int outside = 0;
        bool moved = false;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (shown.at(x, y) != last.at(x, y)) {
                    bool const inside = x >= bar.origin.x && x < bar.origin.x + bar.size.width && y >= bar.origin.y &&
                                        y < bar.origin.y + bar.size.height;
                    outside += inside ? 0 : 1;
                    moved = true;
                }
            }
        }
        EXPECT_EQ(outside, 0) << "pixels changed away from the bar";
        changed_steps += moved ? 1 : 0;
        last = shown;
        ++steps;
    }
    EXPECT_GE(steps, 6);
    EXPECT_GE(changed_steps, steps - 1);
}

}  // namespace
}  // namespace assist::caret
