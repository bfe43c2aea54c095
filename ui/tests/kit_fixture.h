#pragma once

// A window of the test platform showing whatever the test builds, with the theme in place, a text
// system whose every character is one em wide, the small test drawings as the assets, and the
// dispatcher's clock moved by hand. Frames are drawn when the test asks, as a display would.

#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "ui/tests/test_assets.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/input/keystroke.h"
#include "vorn/window_input/window_input.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/window/window.h"

namespace ui::testing {

using std::chrono::milliseconds;

// A view that renders whatever the test builds.
struct Screen {
    std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> build;
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Screen>& cx) { return build(window, cx); }
};

inline vorn::Font sans() { return vorn::Font{util::SharedString("Sans"), {}, std::nullopt, vorn::font_weight_normal, vorn::FontStyle::Normal}; }

// The root of a test screen: the whole window, text in the test family at 10 pixels on 20.
inline vorn::Div page()
{
    return vorn::div().size_full().font_family(util::SharedString("Sans")).text_size(vorn::px(10)).line_height(vorn::px(20));
}

struct KitFixture {
    vorn::TestAppContext cx{std::make_shared<vorn::testing::FakeTextPlatform>()};
    std::shared_ptr<TestAssets> assets = std::make_shared<TestAssets>();
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    vorn::AnyWindowHandle handle;
    vorn::Entity<Screen> screen;

    explicit KitFixture(std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> build, float scale_factor = 1.0f)
        : platform(std::make_shared<vorn::TestPlatformWindow>()), handle(open_window(scale_factor))
    {
        assets->files.emplace("icons/spinner.svg", spinner_svg);
        assets->files.emplace("images/persona-critic.svg", persona_svg);
        cx.update([&](vorn::App& app) {
            app.set_asset_source(assets);
            app.set_global(theme::Theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces{sans(), sans(), sans()}});
        });
        screen = cx.new_entity<Screen>([&](vorn::Context<Screen>&) { return Screen{std::move(build)}; });
        cx.platform().set_active_window(handle);
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle.window_id(),
                                                     [&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(screen)); });
        });
        draw();
    }
    ~KitFixture()
    {
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }

    vorn::AnyWindowHandle open_window(float scale_factor)
    {
        platform->scale = scale_factor;
        return cx.update([&](vorn::App& app) {
            return vorn::add_test_window(app, platform);
        });
    }
    template <typename F>
    auto with_window(F&& f)
    {
        return cx.update_window(handle, std::forward<F>(f));
    }
    // A frame whatever was asked, with the view rendered afresh; what earlier frames asked for
    // is answered by it.
    void draw()
    {
        cx.update_entity(screen, [](Screen&, vorn::Context<Screen>& c) { c.notify(); });
        with_window([](vorn::Window& window, vorn::App& app) {
            window.run_next_frame_callbacks(app);
            window.draw_and_present(app);
        });
    }
    // Whether the last frame asked for another.
    bool wants_frame()
    {
        return with_window([](vorn::Window& window, vorn::App&) { return window.has_next_frame_callbacks(); });
    }
    // Time passes and the display asks for a frame, which draws only when one was asked for.
    void next_frame(milliseconds later)
    {
        cx.advance_clock(later);
        platform->simulate_request_frame();
    }
    // Real input, one event at a time, each followed by the frame it asks for.
    void key(std::string_view keystroke)
    {
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse(keystroke), false, false});
        platform->simulate_input(vorn::KeyUpEvent{*vorn::Keystroke::parse(keystroke)});
        draw();
    }
    void move_to(vorn::Point<vorn::Pixels> at)
    {
        platform->simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
        draw();
    }
    void press(vorn::Point<vorn::Pixels> at, vorn::MouseButton button = vorn::MouseButton::left(), std::uint64_t count = 1)
    {
        platform->simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
        platform->simulate_input(vorn::MouseDownEvent{button, at, {}, count, false});
        draw();
    }
    void release(vorn::Point<vorn::Pixels> at, vorn::MouseButton button = vorn::MouseButton::left(), std::uint64_t count = 1)
    {
        platform->simulate_input(vorn::MouseUpEvent{button, at, {}, count});
        draw();
    }
    void click(vorn::Point<vorn::Pixels> at, std::uint64_t count = 1)
    {
        press(at, vorn::MouseButton::left(), count);
        release(at, vorn::MouseButton::left(), count);
    }
    std::optional<vorn::FocusId> focused()
    {
        return with_window([](vorn::Window& window, vorn::App&) { return window.input()->focus(); });
    }
    void set_reduced_motion(bool reduced)
    {
        cx.update([&](vorn::App& app) { app.reduced_motion = reduced; });
    }
    // The frame on screen, until the next one is drawn.
    vorn::Scene const& scene()
    {
        return *with_window([](vorn::Window& window, vorn::App&) { return &window.rendered_scene(); });
    }
};

}  // namespace ui::testing
