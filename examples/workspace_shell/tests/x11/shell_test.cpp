// The workspace's shell on an X server of the test's own, driven through XTEST as the writer would:
// the sidebar toggle closes and opens the sidebar, the account menu opens Give feedback, typed
// feedback goes to the stand-in on Ctrl+Enter and the dialog goes; minimal mode's dot brings the
// frame back; Log out shows the sign-in screen.

#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "api/bridge/on_main.h"
#include "auth/tests/support.h"
#include "examples/tests/x11/xtest_driver.h"
#include "examples/workspace_shell/shell_window.h"
#include "testing/service/account_area.h"
#include "testing/service/identity_area.h"
#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "workspace/init.h"
#include "workspace/page_options/actions.h"
#include "workspace/shell/title_bar.h"

namespace shell_window {
namespace {

using namespace std::chrono_literals;
using examples::testing::middle;
using examples::testing::wait_until;
using examples::testing::XTestInput;

using examples::testing::keysym::enter;
using examples::testing::keysym::down;
using examples::testing::control_keycode;
constexpr float window_width = 900;

// Every flag starts false and is set only when its step is observed, so a drive that returns early
// leaves the later flags false and the test's expectations fail for them.
struct Seen {
    bool drawn = false;
    bool closed_by_toggle = false;
    bool opened_by_toggle = false;
    bool menu_opened = false;
    bool dialog_opened = false;
    bool dialog_gone = false;
    bool minimal_on = false;
    bool dot_brought_frame_back = false;
    bool signed_out = false;
};

// The coroutine takes cx, opened and input by value, so its frame owns them across suspensions.
// Only `seen` is a reference, and it must outlive the whole run.
vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput input, Seen& seen)
{
    // Empty when the update could not reach the application. Callers pick the fallback that counts
    // as failure: `!host(...).value_or(true)` and `host(...).value_or(false)` both come out false.
    auto host = [&](auto f) { return cx.update([&](vorn::App& app) { return f(app.read_entity(opened.host)); }); };
    auto until = [&](std::function<bool()> f) { return wait_until(cx, std::move(f), 3s, 30ms); };
    // A fixed wait for steps whose result is read once afterwards instead of being polled with
    // `until`.
    auto settle = [&]() -> vorn::Task<void> { co_await cx.background_executor().timer(400ms); };
    auto target = [&](std::string_view id) {
        return cx
            .update([&](vorn::App& app) {
                std::optional<vorn::Bounds<vorn::Pixels>> found;
                (void)app.update_window_id<vorn::Window>(opened.window.window_id(), [&](vorn::Window& w, vorn::App& app) {
                    auto all = ui::vael_target::VaelTargets::all_on_screen(id, w, app);
                    if (!all.empty()) {
                        // When several targets share the id, the last one listed is taken.
                        found = all.back();
                    }
                });
                return found;
            })
            .value_or(std::nullopt);
    };
    auto click_at = [&](vorn::Point<vorn::Pixels> at) -> vorn::Task<void> {
        input.move_to(at);
        // The pause lets the application handle the pointer's move before the button goes down
        // there.
        co_await cx.background_executor().timer(120ms);
        input.click(1);
        co_await cx.background_executor().timer(120ms);
    };
    // The sidebar toggle is the third of the title bar's buttons, 1.75 rem wide with 0.375 rem gaps.
    auto toggle_at = [&](float progress) {
        // With a 16 px rem a button is 28 px wide and a gap 6 px, so the third button's middle is
        // left + 2 * 34 + 14 = left + 82. `progress` must match the sidebar's present state, since
        // the geometry is computed from it.
        auto const g = workspace::shell::title_bar::geometry(true, progress, 16.0f);
        return vorn::point(vorn::px(g.left + 2 * (28 + 6) + 14), vorn::px(g.top + 14));
    };

    // The first drawing gets 20 s instead of the 3 s `until` allows. Nothing later can work
    // without it.
    seen.drawn = co_await wait_until(cx, [&] { return target("app.profile").has_value(); }, 20s);
    if (!seen.drawn) {
        co_return;
    }
    co_await settle();

    co_await click_at(toggle_at(1.0f));
    co_await settle();
    seen.closed_by_toggle = !host([](Host const& h) { return h.modes.sidebar_open; }).value_or(true);
    // The sidebar is closed by now, so the button is looked up with progress 0.
    co_await click_at(toggle_at(0.0f));
    co_await settle();
    seen.opened_by_toggle = host([](Host const& h) { return h.modes.sidebar_open; }).value_or(false);

    // The account menu, then Give feedback by the keyboard: Library, Settings, Preferences, Give feedback.
    auto const profile = target("app.profile");
    if (!profile) {
        co_return;
    }
    co_await click_at(middle(*profile));
    // A menu that fails to open does not end the drive; the keys are still sent, and the wait for
    // the dialog decides whether to go on.
    seen.menu_opened = co_await until([&] { return host([](Host const& h) { return h.menu_slot().open.has_value(); }).value_or(false); });
    // The first Down selects the first row, so four reach Give feedback. A row added above it
    // would shift this count and the one for Log out.
    for (int i = 0; i < 4; ++i) {
        input.tap(input.keycode_of(down));
        co_await cx.background_executor().timer(100ms);
    }
    input.tap(input.keycode_of(enter));
    seen.dialog_opened = co_await until([&] { return host([](Host const& h) { return h.feedback.has_value(); }).value_or(false); });
    if (!seen.dialog_opened) {
        co_return;
    }
    co_await settle();
    for (char c : std::string("hello there")) {
        // Lower-case letters and the space have keysyms equal to their character codes and need no
        // Shift, so other text may not type correctly this way.
        input.tap(input.keycode_of(static_cast<std::uint32_t>(c)));
        co_await cx.background_executor().timer(40ms);
    }
    co_await cx.background_executor().timer(200ms);
    input.key(control_keycode, true);
    input.tap(input.keycode_of(enter));
    // Control is released before anything else is typed, or the later Down and Enter taps would
    // arrive as Ctrl combinations.
    input.key(control_keycode, false);
    seen.dialog_gone = co_await wait_until(cx, [&] { return !host([](Host const& h) { return h.feedback.has_value(); }).value_or(true); }, 10s);
    co_await settle();

    // Minimal mode by its action; the dot in the top-right corner brings the frame back.
    (void)cx.update_window(opened.window, [](vorn::Window& w, vorn::App& app) {
        w.dispatch_action(std::make_unique<workspace::page_options::ToggleMinimalMode>(), app);
    });
    co_await settle();
    // Both the mode's flag and the drawn dot are required, so a mode that changes without reaching
    // the screen fails.
    seen.minimal_on = host([](Host const& h) { return h.modes.minimal_mode; }).value_or(false) && target("editor.minimal.exit").has_value();
    if (auto const dot = target("editor.minimal.exit")) {
        co_await click_at(middle(*dot));
        co_await settle();
        // Passes only if the mode is off, the dot is gone, no app.sidebar.open target is drawn and
        // the profile button is back.
        seen.dot_brought_frame_back = !host([](Host const& h) { return h.modes.minimal_mode; }).value_or(true) &&
                                      !target("editor.minimal.exit") && target("app.sidebar.open") == std::nullopt &&
                                      target("app.profile").has_value();
    }

    // Log out: the fifth row.
    if (auto const again = target("app.profile")) {
        // The position is looked up afresh, because the frame was hidden and drawn again since the
        // first click.
        co_await click_at(middle(*again));
        if (co_await until([&] { return host([](Host const& h) { return h.menu_slot().open.has_value(); }).value_or(false); })) {
            for (int i = 0; i < 5; ++i) {
                input.tap(input.keycode_of(down));
                co_await cx.background_executor().timer(100ms);
            }
            input.tap(input.keycode_of(enter));
            seen.signed_out = co_await until([&] { return host([](Host const& h) { return h.signed_out; }).value_or(false); });
            co_await settle();
        }
    }
}

class ShellWindow : public auth::testing_support::Identity {};

TEST_F(ShellWindow, TheSidebarTheAccountMenuFeedbackMinimalModeAndLogOut)
{
    // The screen is larger than the 900 by 600 window, so every target can be reached by the
    // pointer.
    vorn_linux::testing::PrivateXServer server("1000x700x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    {
        // The braces release the lock before the sign-in below calls on the service.
        auto lock = service->lock();
        // The address and password must match those passed to sign_in_with_password below.
        area().accounts["writer@example.com"] = {"user_1", "correct horse 1", true, "Writer", std::nullopt};
    }
    auto session = auth::testing_support::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
    auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
    workspace::connection::Connection connection(std::move(client), auth::SignedIn::create(*firebase, std::move(session)), std::nullopt);
    workspace::register_actions();
    Seen seen;
    bool const driven =
        examples::testing::run_driven(server, [&](vorn::App& app, XTestInput input) -> std::optional<examples::testing::Drive> {
            app.set_global(api::GlobalRuntime{*runtime});
            auto opened = open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(window_width), vorn::px(600)}}, connection);
            if (!opened) {
                // ASSERT_* cannot be used in a lambda that returns a value, so the failure is
                // recorded and the empty result means there is nothing to drive.
                ADD_FAILURE() << opened.error().chain_text();
                return std::nullopt;
            }
            // This lambda is not itself a coroutine: it hands copies to `drive`, whose frame then
            // no longer depends on the captures.
            return [&seen, opened = *opened, input](vorn::AsyncApp cx) { return drive(std::move(cx), opened, input, seen); };
        });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.drawn) << "the shell was never drawn";
    EXPECT_TRUE(seen.closed_by_toggle);
    EXPECT_TRUE(seen.opened_by_toggle);
    EXPECT_TRUE(seen.menu_opened);
    EXPECT_TRUE(seen.dialog_opened);
    EXPECT_TRUE(seen.dialog_gone) << "Ctrl+Enter sent the feedback and closed the dialog";
    {
        auto lock = service->lock();
        auto const& sent = service->area<standin::AccountArea>().feedback;
        // Exactly one message shows that Ctrl+Enter sent it once, and the assertion stops the test
        // before sent[0] could be read from an empty list.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["message"], "hello there");
        EXPECT_EQ(sent[0]["user_agent"], "Orlith/0.2.0 (linux)");
    }
    EXPECT_TRUE(seen.minimal_on);
    EXPECT_TRUE(seen.dot_brought_frame_back);
    EXPECT_TRUE(seen.signed_out);
}

}  // namespace
}  // namespace shell_window
