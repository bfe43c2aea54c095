/*
 * Gives a test a live window whose content it can swap at will. SetUp starts the app and puts one
 * Screen entity in the window as its root; that entity asks the fixture's build function for
 * elements when it renders, so a test assigns build and then draws. Keys, text and focus changes
 * end with a draw of their own. All of this shares the app context and window handle, and so works
 * only between SetUp and TearDown.
 */
#pragma once

// A signed-in application with one window of the test platform: the theme and the kit's key
// bindings in place, a text system whose every character is one em wide, and the window's root
// drawing whatever the test builds. Keys and typed text go in as real input.

#include <functional>
#include <memory>
#include <string_view>

#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/input/keystroke.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/account/tests/signed_in_fixture.h"

namespace workspace::testing {

struct Screen {
    std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> build;
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Screen>& cx) { return build(window, cx); }
};

class WindowedTest : public SignedInTest {
protected:
    // Every character one em wide, unless a test draws real pixels.
    virtual std::shared_ptr<vorn::PlatformTextSystem> text_system() { return std::make_shared<vorn::testing::FakeTextPlatform>(); }
    // SetUp calls this while filling in the app's globals. One font serves as all three faces, so
    // text measures alike whichever face is asked for.
    virtual theme::Theme make_theme(vorn::App&)
    {
        vorn::Font const sans{util::SharedString("Sans"), {}, std::nullopt, vorn::font_weight_normal, vorn::FontStyle::Normal};
        return theme::Theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces{sans, sans, sans}};
    }

    template <typename F>
    auto with_window(F&& f)
    {
        return cx->update_window(*handle, std::forward<F>(f));
    }
    // The order matters: the runtime and theme globals are in place before ui::init runs, and the
    // platform window has its size before a window opens on it.
    void SetUp() override
    {
        SignedInTest::SetUp();
        cx.emplace(text_system());
        cx->update([&](vorn::App& app) {
            app.set_global(api::GlobalRuntime{*runtime});
            app.set_global(make_theme(app));
            ui::init(app);
        });
        platform = std::make_shared<vorn::TestPlatformWindow>();
        platform->size = window_size;
        handle = cx->update([&](vorn::App& app) {
            return vorn::add_test_window(app, platform);
        });
        screen = cx->new_entity<Screen>([&](vorn::Context<Screen>&) {
            // Captures the fixture, not the current build, so a function assigned after SetUp
            // takes effect at the next render. While build is empty the window shows an empty div.
            return Screen{[this](vorn::Window& window, vorn::App& app) {
                return build ? build(window, app) : vorn::into_any_element(vorn::div());
            }};
        });
        cx->platform().set_active_window(*handle);
        with_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(screen)); });
        draw();
    }

    void TearDown() override
    {
        // The test's closure goes first, since it may hold entities of the app released below.
        build = nullptr;
        platform.reset();
        cx->release_app();
        cx->run_until_parked();
        SignedInTest::TearDown();
    }

    void draw()
    {
        // The notify marks the screen as changed, so a newly assigned build is rendered even when
        // no entity has changed.
        cx->update_entity(screen, [](Screen&, vorn::Context<Screen>& c) { c.notify(); });
        with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        cx->run_until_parked();
    }
    // The text must parse as a keystroke, since the result is used directly. Down and up both go
    // in before the single draw.
    void key(std::string_view keystroke)
    {
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse(keystroke), false, false});
        platform->simulate_input(vorn::KeyUpEvent{*vorn::Keystroke::parse(keystroke)});
        draw();
    }
    // Text as the input method commits it to the focused input.
    void type(std::string_view text)
    {
        // A failed assertion returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(platform->input_handler) << "nothing that takes text is focused";
        platform->input_handler->replace_text_in_range(std::nullopt, text);
        draw();
    }
    void focus(vorn::FocusHandle const& focus_handle)
    {
        with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(focus_handle, app); });
        draw();
    }
    std::optional<vorn::FocusId> focused()
    {
        return with_window([](vorn::Window& window, vorn::App&) { return window.input()->focus(); });
    }

    // A connection whose sign-in can no longer be refreshed: every request ends the session.
    connection::Connection ended_connection()
    {
        // The sign-in comes before the clearing, so the token it hands out is wiped with the rest
        // and the session kept below holds one the service no longer lists.
        auto session = auth::testing_support::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
        {
            auto lock = service->lock();
            area().refresh_tokens.clear();
        }
        auto signed_in = auth::SignedIn::kept(*firebase, {session.user_id, std::nullopt, session.refresh_token});
        return connection::Connection(api::Client::create(*http, *api::Url::parse(service->https_base())).value(), std::move(signed_in),
                                      std::nullopt);
    }

    // Read once, in SetUp, so a later change does not resize the window.
    vorn::Size<vorn::Pixels> window_size{vorn::px(800), vorn::px(600)};
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> handle;
    vorn::Entity<Screen> screen;
    std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> build;
};

}  // namespace workspace::testing
