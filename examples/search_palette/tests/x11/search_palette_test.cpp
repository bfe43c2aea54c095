// The search palette in a window on an X server of the test's own, over the stand-in, driven
// through XTEST as the writer would: Control and K shows the recent items, typing "tide" sends one
// search after the pause, Down and Enter open the second hit, and Escape closes a palette opened
// again and gives the focus back.

#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "examples/search_palette/host.h"
#include "examples/tests/x11/xtest_driver.h"
#include "vorn/window/window.h"
#include "testing/service/projects_area.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "workspace/account/tests/signed_in_fixture.h"

namespace search_palette {
namespace {

using namespace std::chrono_literals;
using examples::testing::wait_until;
using examples::testing::XTestInput;
using workspace::search::palette::SearchPalette;
using workspace::search::palette::Shown;

using examples::testing::keysym::control;
using examples::testing::keysym::escape;
using examples::testing::keysym::down;
using examples::testing::keysym::enter;

// The test adds a second project that matches the typed word, lets drive() run as a coroutine
// inside the app, and checks afterwards what it wrote into this record. drive() asserts nothing
// itself: it sends keys, polls the host entity until the state it wants appears or five seconds
// pass, and returns early when a palette or an answer it needs never comes. The fields it did not
// reach keep their defaults, which the expectations reject. Its steps build on each other, since
// the second opening needs the first palette closed.
struct Seen {
    std::size_t recent = 0;
    std::vector<std::string> queries_sent;
    std::vector<std::string> shown_ids;
    std::vector<std::string> opened_ids;
    bool closed_after_open = false;
    bool escape_closed = false;
    bool focus_back = false;
};

// The window handles and the input are taken by value, so they live in the coroutine across its
// waits. The service and the record are references and must outlive it, which holds because the
// test body owns both while the app runs.
vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput input, standin::Service& service, Seen& seen)
{
    auto host = [&](auto f) { return cx.update([&](vorn::App& app) { return f(app.read_entity(opened.host), app); }); };
    // Gives nothing both when no palette is open and when its results are in another state than
    // Shown. The final value_or flattens the nested optional, so a failed update reads the same
    // way.
    auto shown = [&]() -> std::optional<Shown> {
        return host([](Host const& h, vorn::App& app) -> std::optional<Shown> {
                   if (!h.palette) {
                       return std::nullopt;
                   }
                   auto const* list = std::get_if<Shown>(&app.read_entity(*h.palette).results());
                   return list ? std::optional(*list) : std::nullopt;
               })
            .value_or(std::nullopt);
    };
    auto is_open = [&] { return host([](Host const& h, vorn::App&) { return h.palette.has_value(); }).value_or(false); };
    auto until = [&](std::function<bool()> f) { return wait_until(cx, std::move(f), 5s, 30ms); };
    // Control stays down while K is tapped and is released afterwards, so that the letters typed
    // next arrive without the modifier.
    auto ctrl_k = [&] {
        input.key(input.keycode_of(control), true);
        input.tap(input.keycode_of('k'));
        input.key(input.keycode_of(control), false);
    };

    co_await cx.background_executor().timer(500ms);
    ctrl_k();
    if (!co_await until([&] { return shown().has_value(); })) {
        co_return;
    }
    seen.recent = shown()->hits.size();

    for (char c : std::string_view("tide")) {
        input.tap(input.keycode_of(static_cast<std::uint32_t>(c)));
    }
    // Comparing the query with the whole word keeps the earlier list, which answered the empty
    // query, from passing as the result.
    if (!co_await until([&] { return shown() && shown()->query == "tide"; })) {
        co_return;
    }
    // A copy, because shown() reads the live palette and the keys sent below change it.
    auto const answer = *shown();
    for (auto const& hit : answer.hits) {
        seen.shown_ids.emplace_back(workspace::search::hit_row::hit_id(hit.hit));
    }
    // Collected once the answer for the word is shown and before the palette is opened again, so a
    // request from the second opening cannot be counted.
    for (auto const& request : service.requests_to("POST", "/api/v1/search")) {
        seen.queries_sent.push_back(request.body);
    }

    input.tap(input.keycode_of(down));
    // Leaves time for the selection to move before Enter acts on it.
    co_await cx.background_executor().timer(150ms);
    input.tap(input.keycode_of(enter));
    seen.closed_after_open = co_await until([&] { return !is_open(); });
    // Waiting for the palette to go is enough here, because the host stores the hit before it
    // closes the palette.
    seen.opened_ids = host([](Host const& h, vorn::App&) {
                          std::vector<std::string> ids;
                          for (auto const& hit : h.opened) {
                              ids.emplace_back(workspace::search::hit_row::hit_id(hit));
                          }
                          return ids;
                      }).value_or(std::vector<std::string>{});

    co_await cx.background_executor().timer(200ms);
    ctrl_k();
    if (!co_await until(is_open)) {
        co_return;
    }
    co_await cx.background_executor().timer(300ms);
    input.tap(input.keycode_of(escape));
    seen.escape_closed = co_await until([&] { return !is_open(); });
    // The host has had the focus since the hit was opened, so its handle is what the second
    // opening saved and what Escape must bring back. If the window cannot be updated, the focus
    // stays empty and the comparison is false.
    seen.focus_back = cx.update([&](vorn::App& app) {
                            std::optional<vorn::FocusId> focus;
                            (void)app.update_window_id<vorn::Window>(opened.window.window_id(),
                                                                     [&](vorn::Window& w, vorn::App&) { focus = w.input()->focus(); });
                            return focus == app.read_entity(opened.host).focus_handle.id();
                        }).value_or(false);
}

class SearchPaletteX11 : public workspace::testing::SignedInTest {};

TEST_F(SearchPaletteX11, ControlKTypingArrowsEnterAndEscape)
{
    vorn_linux::testing::PrivateXServer server("1000x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    {
        // A second hit for "tide", beside the seeded page that mentions it.
        auto lock = service->lock();
        // The new project is a copy of the first one with its own id and title, so the other
        // fields stay as seeded. The enclosing block releases the service's lock before the app
        // starts sending requests.
        auto& projects = service->area<standin::ProjectsArea>().library().projects;
        auto tidewater = projects.front();
        tidewater["id"] = "project-tidewater";
        tidewater["title"] = "Tidewater";
        projects.push_back(tidewater);
    }
    Seen seen;
    auto connection = connect();
    bool const driven = examples::testing::run_driven(server, [&](vorn::App& app, XTestInput input) -> std::optional<examples::testing::Drive> {
        app.set_global(api::GlobalRuntime{*runtime});
        auto opened = open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(800), vorn::px(600)}}, connection);
        if (!opened) {
            // ADD_FAILURE rather than an ASSERT macro, since those return void and this lambda has
            // to return a value.
            ADD_FAILURE() << opened.error().chain_text();
            return std::nullopt;
        }
        return [&seen, opened = *opened, input, this](vorn::AsyncApp cx) { return drive(std::move(cx), opened, input, *service, seen); };
    });
    ASSERT_TRUE(driven);

    EXPECT_GT(seen.recent, 0u) << "Control and K shows the recent items";
    // The exact list also catches searches for unfinished words: opening sends the empty query,
    // and a request for "t", "ti" or "tid" before "tide" would make the comparison fail.
    EXPECT_EQ(seen.queries_sent, (std::vector<std::string>{R"({"q":""})", R"({"q":"tide"})"})) << "one search for the typed word";
    // Stops the test here when there are fewer than two hits, because index 1 is read below.
    ASSERT_GE(seen.shown_ids.size(), 2u);
    EXPECT_TRUE(seen.closed_after_open);
    EXPECT_EQ(seen.opened_ids, std::vector<std::string>{seen.shown_ids[1]}) << "Down and Enter open the second hit";
    EXPECT_TRUE(seen.escape_closed);
    EXPECT_TRUE(seen.focus_back) << "the focus goes back to what had it";
}

}  // namespace
}  // namespace search_palette
