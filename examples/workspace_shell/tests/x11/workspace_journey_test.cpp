// The whole signed-in workspace on an X server of the test's own, over the stand-in, driven through
// XTEST as the writer would: a project opened from the sidebar, a page written in, another page
// opened (the first is saved before it goes), back and forward with the title bar's buttons, and a
// close asked for by the desktop that waits until the service holds the last edit. With the
// service refusing saves, leaving the page asks first, and "Keep Editing" keeps the place, the
// history and the text.

#include "examples/workspace_shell/tests/x11/journey.h"

namespace workspace_window::testing {
namespace {

TEST_F(WorkspaceJourney, PagesBackForwardAndAClosingWindowThatWaitsForTheSave)
{
    vorn_linux::testing::PrivateXServer server("1100x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    struct Seen {
        std::optional<std::string> first;
        std::optional<std::string> second;
        bool first_saved_before_second_opened = false;
        bool back_to_first = false;
        bool back_shows_typed_text = false;
        bool forward_to_second = false;
        bool window_gone = false;
        bool saved_when_gone = false;
    } seen;
    xcb_connection_t* const x = server.connection();
    bool const driven = run(server, [&](Driver& d, XTestInput&) -> vorn::Task<void> {
        seen.first = co_await d.open_project();
        if (!seen.first) {
            co_return;
        }
        co_await d.type_at_end(" tide");
        // Another page of the project, from its row in the sidebar, before the edit was saved.
        std::string const second = *seen.first == "page-salt-road-1" ? "page-salt-road-2" : "page-salt-road-1";
        if (!co_await d.click("project.page", second)) {
            co_return;
        }
        if (co_await d.until([&] { return d.open_page() && d.open_page()->first == second; })) {
            seen.second = second;
            seen.first_saved_before_second_opened = stored_text(*seen.first).find(" tide") != std::string::npos;
        } else {
            co_return;
        }

        co_await d.click_title_bar(0);
        seen.back_to_first = co_await d.until([&] { return d.open_page() && d.open_page()->first == *seen.first; });
        seen.back_shows_typed_text = seen.back_to_first && d.open_page()->second.find(" tide") != std::string::npos;
        co_await d.pause(300ms);
        co_await d.click_title_bar(1);
        seen.forward_to_second = co_await d.until([&] { return d.open_page() && d.open_page()->first == second; });
        co_await d.pause(300ms);

        // An edit, and at once the desktop's close: the window stays until the service has it.
        co_await d.type_at_end(" gull");
        ask_to_close(x);
        seen.window_gone = co_await d.until([&] { return !d.window_open(); }, 15s);
        seen.saved_when_gone = stored_text(second).find(" gull") != std::string::npos;
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.first) << "the project's page opened from the sidebar";
    ASSERT_TRUE(seen.second) << "the other page opened from its row";
    EXPECT_TRUE(seen.first_saved_before_second_opened) << "the page left was saved before the next one opened";
    EXPECT_TRUE(seen.back_to_first);
    EXPECT_TRUE(seen.back_shows_typed_text) << "back shows the page with its edit";
    EXPECT_TRUE(seen.forward_to_second);
    EXPECT_TRUE(seen.window_gone);
    EXPECT_TRUE(seen.saved_when_gone) << "the window went only once the stand-in held the last edit";
}

TEST_F(WorkspaceJourney, WithSavesRefusedKeepEditingKeepsThePlaceTheHistoryAndTheText)
{
    vorn_linux::testing::PrivateXServer server("1100x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    struct Seen {
        std::optional<std::string> first;
        std::optional<History> before;
        bool asked = false;
        bool answered = false;
        std::optional<History> after;
        std::optional<std::pair<std::string, std::string>> page;
    } seen;
    bool const driven = run(server, [&](Driver& d, XTestInput& input) -> vorn::Task<void> {
        seen.first = co_await d.open_project();
        if (!seen.first) {
            co_return;
        }
        seen.before = d.history();
        for (int i = 0; i < 8; ++i) {
            service->script("PUT", "/api/v1/pages/" + *seen.first + "/content",
                            standin::Script::respond(standin::Reply::refusal(503, "unavailable", "The service is resting.")));
        }
        co_await d.type_at_end(" ebb");
        std::string const other = *seen.first == "page-salt-road-1" ? "page-salt-road-2" : "page-salt-road-1";
        if (!co_await d.click("project.page", other)) {
            co_return;
        }
        seen.asked = co_await d.until([&] { return d.asking(); });
        if (!seen.asked) {
            co_return;
        }
        co_await d.pause(300ms);
        // "Keep Editing" is the question's cancel answer, which Escape chooses.
        input.tap(input.keycode_of(keysym::escape));
        seen.answered = co_await d.until([&] { return !d.asking(); });
        co_await d.pause(300ms);
        seen.after = d.history();
        seen.page = d.open_page();
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.first);
    EXPECT_TRUE(seen.asked) << "a refused save asks before the page is left";
    EXPECT_TRUE(seen.answered);
    EXPECT_EQ(seen.after, seen.before) << "Keep Editing puts the history back";
    ASSERT_TRUE(seen.page);
    EXPECT_EQ(seen.page->first, *seen.first) << "the page stays open";
    EXPECT_NE(seen.page->second.find(" ebb"), std::string::npos) << "with the text typed";
}

}  // namespace
}  // namespace workspace_window::testing
