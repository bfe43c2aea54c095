// The whole workspace on an X server of the test's own, over the stand-in's seeded library and a
// real store file, driven through XTEST as a signed-in writer would: the library home lists the
// stand-in's projects, a row the pointer enters is read ahead, the left edge shows the sidebar
// preview while the sidebar is closed, a click opens a project, the project sidebar opens another
// page and gives a page's menu on a right click, and "Back to app" leaves the settings for the page.

#include "examples/workspace_shell/tests/x11/journey.h"
#include "testing/service/projects_area.h"
#include "workspace/search/palette.h"

namespace workspace_window::testing {
namespace {

constexpr std::string_view field_notes = "project-field-notes";
constexpr std::string_view field_notes_page = "page-field-notes-1";

TEST_F(WorkspaceJourney, ASignedInWriterWalksTheHomeTheSidebarsAndTheSettings)
{
    vorn_linux::testing::PrivateXServer server("1100x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    struct Seen {
        bool home_listed = false;
        bool read_ahead = false;
        std::optional<std::string> opened_page;
        std::optional<std::string> second_page;
        bool page_menu = false;
        bool sidebar_closed = false;
        bool held_back = false;
        bool preview_shown = false;
        bool in_settings = false;
        bool back_at_page = false;
    } seen;
    // The stand-in's oldest project, which the prewarm of the four most recent ones never reaches,
    // shown and reopening at its only page.
    {
        auto lock = service->lock();
        auto& served = *service->area<standin::ProjectsArea>().library().project(std::string(field_notes));
        served["is_archived"] = false;
        served["last_opened_page_id"] = std::string(field_notes_page);
    }
    auto const read_ahead = [&] { return !service->requests_to("GET", "/api/v1/pages/" + std::string(field_notes_page) + "/content").empty(); };
    bool const driven = run(server, [&](Driver& d, XTestInput& input) -> vorn::Task<void> {
        auto loaded_page = [&]() -> std::optional<std::string> {
            auto page = d.open_page();
            return page ? std::optional(page->first) : std::nullopt;
        };
        // The home with the stand-in's projects.
        seen.home_listed = co_await d.until([&] { return d.target("library.project", project) && d.target("library.project", field_notes); }, 30s);
        if (!seen.home_listed) {
            co_return;
        }
        co_await d.pause(300ms);

        // The pointer entering a row reads that project's pages ahead.
        if (auto const row = d.target("library.project", field_notes)) {
            input.move_to(middle(*row));
            seen.read_ahead = co_await d.until(read_ahead);
        }

        // On the home, with the sidebar closed by the title bar's toggle, the left edge slides the
        // sidebar in as a preview.
        co_await d.click_title_bar(2);
        seen.sidebar_closed = co_await d.until([&] { return !d.read([](Workspace const& w, vorn::App&) { return w.sidebar_open; }).value_or(true); });
        co_await d.pause(400ms);
        auto const showing = [&] { return d.read([](Workspace const& w, vorn::App&) { return w.preview.showing; }).value_or(false); };
        // Just closed, the preview is held back until the pointer has once left the left edge.
        input.move_to({vorn::px(1.0f), vorn::px(window_height / 2)});
        co_await d.pause(400ms);
        seen.held_back = !showing();
        input.move_to({vorn::px(500.0f), vorn::px(window_height / 2)});
        co_await d.pause(300ms);
        input.move_to({vorn::px(1.0f), vorn::px(window_height / 2)});
        seen.preview_shown = co_await d.until(showing);
        input.move_to({vorn::px(500.0f), vorn::px(window_height / 2)});
        co_await d.pause(300ms);
        co_await d.click("app.sidebar.open");
        co_await d.pause(400ms);

        // Opening a project opens its last or first page.
        if (!co_await d.click("library.project", project) || !co_await d.until([&] { return loaded_page().has_value(); }, 20s)) {
            co_return;
        }
        seen.opened_page = loaded_page();
        co_await d.pause(300ms);

        // Another page from the project sidebar.
        std::string const other = *seen.opened_page == "page-salt-road-2" ? "page-salt-road-1" : "page-salt-road-2";
        if (co_await d.click("project.page", other) && co_await d.until([&] { return loaded_page() == other; }, 20s)) {
            seen.second_page = other;
        }
        co_await d.pause(300ms);

        // A right click on a page row gives that page's menu; Escape closes it.
        co_await d.right_click("project.page", "page-salt-road-3");
        seen.page_menu = co_await d.until([&] {
            return d.read([](Workspace const& w, vorn::App&) {
                        auto const* owner = w.menu_owner();
                        auto const* page = owner ? owner->as<workspace::menus::MenuOwner::Page>() : nullptr;
                        return page && page->page == "page-salt-road-3";
                    })
                .value_or(false);
        });
        d.tap(keysym::escape);
        co_await d.pause(300ms);

        // The settings by their key, then "Back to app" returns to the page.
        d.control(',');
        seen.in_settings = co_await d.until([&] { return d.current().is<Place::Settings>(); });
        co_await d.pause(300ms);
        co_await d.click("settings.back");
        seen.back_at_page = co_await d.until([&] {
            auto const current = d.current();
            auto const* page = current.as<Place::Page>();
            return page && seen.second_page && page->page == *seen.second_page;
        });
    }, [](vorn::App& app) { app.set_global(workspace::search::ShowSearch{}); });
    ASSERT_TRUE(driven);

    ASSERT_TRUE(seen.home_listed) << "the home shows the stand-in's projects";
    EXPECT_TRUE(seen.read_ahead) << "the stand-in sees the hovered project's pages read ahead";
    ASSERT_TRUE(seen.opened_page.has_value()) << "a click on the row opens the project's page";
    EXPECT_TRUE(seen.second_page.has_value()) << "the project sidebar opens another page";
    EXPECT_TRUE(seen.page_menu) << "a right click on a page row opens that page's menu";
    EXPECT_TRUE(seen.sidebar_closed);
    EXPECT_TRUE(seen.held_back) << "the edge does not bring back the sidebar just closed";
    EXPECT_TRUE(seen.preview_shown) << "the left edge shows the sidebar preview";
    EXPECT_TRUE(seen.in_settings);
    EXPECT_TRUE(seen.back_at_page) << "Back to app returns to the page the settings were opened from";
}

}  // namespace
}  // namespace workspace_window::testing
