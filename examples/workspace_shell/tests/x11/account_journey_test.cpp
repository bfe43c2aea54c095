// The shell of the whole workspace on an X server of the test's own, driven through XTEST as the
// writer would: the sidebar toggle closes and opens the sidebar; the account menu's "Give
// feedback" opens the dialog, typed feedback goes to the stand-in on Ctrl+Enter and the dialog
// goes; minimal mode's dot brings the frame back; "Log out" asks the window to sign out.

#include "examples/workspace_shell/tests/x11/journey.h"
#include "testing/service/account_area.h"
#include "workspace/page_options/actions.h"

namespace workspace_window::testing {
namespace {

TEST_F(WorkspaceJourney, TheSidebarTheAccountMenuFeedbackMinimalModeAndLogOut)
{
    vorn_linux::testing::PrivateXServer server("1100x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    struct Seen {
        bool opened = false;
        bool closed_by_toggle = false;
        bool opened_by_toggle = false;
        bool menu_opened = false;
        bool dialog_opened = false;
        bool dialog_gone = false;
        bool minimal_on = false;
        bool dot_brought_frame_back = false;
        bool sign_out_asked = false;
    } seen;
    auto sign_outs = std::make_shared<int>(0);
    bool const driven = run(server, [&](Driver& d, XTestInput& input) -> vorn::Task<void> {
        d.follow([sign_outs](workspace::WorkspaceEvent event) { *sign_outs += event == workspace::WorkspaceEvent::SignOutRequested; });
        seen.opened = (co_await d.open_project()).has_value();
        if (!seen.opened) {
            co_return;
        }
        auto sidebar_open = [&] { return d.read([](Workspace const& w, vorn::App&) { return w.sidebar_open; }).value_or(false); };
        auto menu_open = [&] { return d.read([](Workspace const& w, vorn::App&) { return w.menu_slot().open.has_value(); }).value_or(false); };
        auto feedback_open = [&] { return d.read([](Workspace const& w, vorn::App&) { return w.feedback().has_value(); }).value_or(false); };

        co_await d.click_title_bar(2);
        seen.closed_by_toggle = co_await d.until([&] { return !sidebar_open(); });
        co_await d.pause(400ms);
        co_await d.click_title_bar(2, 0.0f);
        seen.opened_by_toggle = co_await d.until(sidebar_open);
        co_await d.pause(400ms);

        // The account menu, then Give feedback by the keyboard: up from the last row, Log out.
        if (!co_await d.click("app.profile")) {
            co_return;
        }
        seen.menu_opened = co_await d.until(menu_open);
        for (int i = 0; i < 2; ++i) {
            d.tap(up_key);
            co_await d.pause(100ms);
        }
        d.tap(keysym::enter);
        seen.dialog_opened = co_await d.until(feedback_open);
        if (!seen.dialog_opened) {
            co_return;
        }
        co_await d.pause(300ms);
        type(input, "the gulls are loud");
        co_await d.pause(200ms);
        d.control(keysym::enter);
        seen.dialog_gone = co_await d.until([&] { return !feedback_open(); });
        co_await d.pause(300ms);

        // Minimal mode by its action; the dot in the top-right corner brings the frame back.
        d.dispatch(std::make_unique<workspace::page_options::ToggleMinimalMode>());
        seen.minimal_on = co_await d.until([&] {
            return d.read([](Workspace const& w, vorn::App&) { return w.minimal_mode; }).value_or(false) &&
                   d.target("editor.minimal.exit").has_value();
        });
        if (seen.minimal_on && co_await d.click("editor.minimal.exit")) {
            seen.dot_brought_frame_back = co_await d.until([&] {
                return !d.read([](Workspace const& w, vorn::App&) { return w.minimal_mode; }).value_or(true) &&
                       !d.target("editor.minimal.exit") && d.target("app.profile").has_value();
            });
        }
        co_await d.pause(300ms);

        // Log out: the menu's last row.
        if (co_await d.click("app.profile") && co_await d.until(menu_open)) {
            d.tap(up_key);
            co_await d.pause(100ms);
            d.tap(keysym::enter);
            seen.sign_out_asked = co_await d.until([&] { return *sign_outs > 0; });
        }
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.opened) << "the project's page opened";
    EXPECT_TRUE(seen.closed_by_toggle);
    EXPECT_TRUE(seen.opened_by_toggle);
    EXPECT_TRUE(seen.menu_opened);
    EXPECT_TRUE(seen.dialog_opened);
    EXPECT_TRUE(seen.dialog_gone) << "Ctrl+Enter sent the feedback and closed the dialog";
    {
        auto lock = service->lock();
        auto const& sent = service->area<standin::AccountArea>().feedback;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["message"], "the gulls are loud");
        EXPECT_EQ(sent[0]["user_agent"], "Orlith/0.2.0 (linux)");
    }
    EXPECT_TRUE(seen.minimal_on);
    EXPECT_TRUE(seen.dot_brought_frame_back);
    EXPECT_TRUE(seen.sign_out_asked) << "Log out asked the window to sign out";
    EXPECT_EQ(*sign_outs, 1);
}

}  // namespace
}  // namespace workspace_window::testing
