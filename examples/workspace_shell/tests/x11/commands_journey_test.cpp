// The project and page commands in the whole workspace on an X server of the test's own, driven
// through XTEST as the writer would: Ctrl+N makes a project whose page opens, Ctrl+Shift+N adds a
// page, a click on the project's title with typing and Enter renames it, a continue row's menu pins
// it, a page row's menu deletes a page once "Delete" is clicked. Then, with the service refusing
// saves, the project is trashed with unsaved text, restored on the service, and the next run of
// the application opens its page with that text.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "examples/workspace_shell/tests/x11/journey.h"
#include "testing/service/projects_area.h"
#include "vorn/window_input/window_input.h"
#include "workspace/commands/actions.h"

namespace workspace_window::testing {
namespace {

class CommandsJourney : public WorkspaceJourney {
protected:
    standin::Library& served() { return service->area<standin::ProjectsArea>().library(); }

    // The project's record on the stand-in, if it lists it.
    std::optional<nlohmann::json> served_project(std::string const& id)
    {
        auto lock = service->lock();
        auto* found = served().project(id);
        return found ? std::optional(*found) : std::nullopt;
    }
    std::size_t served_pages(std::string const& project)
    {
        auto lock = service->lock();
        return served().project_pages(project).size();
    }
    bool in_trash(std::string const& project)
    {
        auto lock = service->lock();
        return std::ranges::any_of(served().trash, [&](standin::Trashed const& t) { return t.project["id"] == project; });
    }
};

struct Seen {
    std::optional<std::string> project;
    std::optional<std::string> first_page;
    std::optional<std::string> second_page;
    bool renamed = false;
    bool pinned = false;
    bool card_shown = false;
    bool asked_to_delete = false;
    bool page_deleted = false;
    bool kept_on_computer = false;
    bool asked_to_trash = false;
    bool trashed = false;
    bool on_library = false;
};

std::optional<std::string> open_project_id(Driver& d)
{
    auto const place = d.current();
    auto const* page = place.as<Place::Page>();
    return page ? std::optional(page->project) : std::nullopt;
}

TEST_F(CommandsJourney, CreateRenamePinDeleteAndTrashWithoutLosingText)
{
    vorn_linux::testing::PrivateXServer server("1100x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    Seen seen;
    bool const driven = run(server, [&](Driver& d, XTestInput&) -> vorn::Task<void> {
        if (!co_await d.until([&] { return d.target("library.recent", project).has_value(); })) {
            co_return;
        }
        // Ctrl+N: a project of its own, whose first page opens.
        d.control('n');
        if (!co_await d.until([&] { return open_project_id(d) && d.open_page(); })) {
            co_return;
        }
        seen.project = open_project_id(d);
        seen.first_page = d.open_page()->first;
        co_await d.pause(300ms);

        // Ctrl+Shift+N: a second page in it, opened.
        d.control('n', true);
        if (!co_await d.until([&] { return d.open_page() && d.open_page()->first != *seen.first_page; })) {
            co_return;
        }
        seen.second_page = d.open_page()->first;
        co_await d.pause(300ms);

        // The project's title in its sidebar: a click, the new title over the selected old one, Enter.
        if (co_await d.click("project.rename")) {
            co_await d.pause(200ms);
            type(d.input(), "harbour log");
            d.tap(keysym::enter);
            seen.renamed = co_await d.until([&] {
                auto const served = served_project(*seen.project);
                return served && (*served)["title"] == "harbour log";
            });
        }

        // Back twice to the library home; the continue row's menu pins the project.
        co_await d.click_title_bar(0);
        co_await d.pause(300ms);
        co_await d.click_title_bar(0);
        if (!co_await d.until([&] { return d.current().is<Place::Library>(); })) {
            co_return;
        }
        if (co_await d.right_click("library.project", *seen.project)) {
            d.tap(up_key);
            co_await d.pause(100ms);
            d.tap(keysym::enter);
            seen.pinned = co_await d.until([&] {
                auto const served = served_project(*seen.project);
                return served && (*served)["is_pinned"] == true;
            });
            // The pinned card joins the continue row.
            seen.card_shown = co_await d.until([&] { return d.count("library.project", *seen.project) == 2; });
        }

        // Into the project; the row of the page that is not open: its menu's Delete, then the question's.
        if (!co_await d.click("library.recent", *seen.project) || !co_await d.until([&] { return d.open_page().has_value(); })) {
            co_return;
        }
        co_await d.pause(300ms);
        std::string const open = d.open_page()->first;
        std::string const other = open == *seen.first_page ? *seen.second_page : *seen.first_page;
        if (co_await d.right_click("project.page", other)) {
            d.tap(up_key);
            co_await d.pause(100ms);
            d.tap(keysym::enter);
            seen.asked_to_delete = co_await d.until([&] { return d.target("confirmation.accept").has_value(); });
            if (seen.asked_to_delete) {
                co_await d.pause(300ms);
                co_await d.click("confirmation.accept");
                seen.page_deleted = co_await d.until([&] { return served_pages(*seen.project) == 1; });
            }
        }
        co_await d.pause(300ms);

        // Saves refused: the typed text stays on this computer only. The project goes to the
        // trash, confirmed by a click.
        for (int i = 0; i < 8; ++i) {
            service->script("PUT", "/api/v1/pages/" + open + "/content",
                            standin::Script::respond(standin::Reply::refusal(503, "unavailable", "The service is resting.")));
        }
        // The page menu left the focus with the workspace: the writer clicks into the page first.
        co_await d.click("editor.document");
        co_await d.type_at_end("salt marsh");
        seen.kept_on_computer = co_await d.until([&] {
            return d.read([](Workspace const& w, vorn::App& app) {
                        auto view = w.open_view();
                        auto const* draft = view ? app.read_entity(*view).draft() : nullptr;
                        return draft && draft->kept_write.has_value();
                    })
                .value_or(false);
        });
        d.dispatch(std::make_unique<workspace::commands::TrashProject>(*seen.project));
        seen.asked_to_trash = co_await d.until([&] { return d.target("confirmation.accept").has_value(); });
        if (seen.asked_to_trash) {
            co_await d.pause(300ms);
            co_await d.click("confirmation.accept");
            seen.trashed = co_await d.until([&] { return in_trash(*seen.project); });
            seen.on_library = co_await d.until([&] { return d.current().is<Place::Library>(); });
        }
        co_await d.pause(300ms);
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.project) << "Ctrl+N made a project and opened its page";
    EXPECT_TRUE(seen.second_page) << "Ctrl+Shift+N added a page";
    EXPECT_TRUE(seen.renamed);
    EXPECT_TRUE(seen.pinned);
    EXPECT_TRUE(seen.card_shown);
    EXPECT_TRUE(seen.asked_to_delete);
    EXPECT_TRUE(seen.page_deleted);
    EXPECT_TRUE(seen.kept_on_computer) << "the refused save kept the typed text on this computer";
    EXPECT_TRUE(seen.asked_to_trash);
    EXPECT_TRUE(seen.trashed);
    EXPECT_TRUE(seen.on_library);
    ASSERT_TRUE(seen.trashed);

    // The writer restores the project on the service; the next run opens its page with the text.
    {
        auto lock = service->lock();
        ASSERT_TRUE(served().restore(*seen.project));
    }
    std::optional<std::pair<std::string, std::string>> reopened;
    bool const again = run(server, [&](Driver& d, XTestInput&) -> vorn::Task<void> {
        if (co_await d.open_project(*seen.project)) {
            reopened = d.open_page();
        }
    });
    ASSERT_TRUE(again);
    ASSERT_TRUE(reopened) << "the restored project opened";
    EXPECT_NE(reopened->second.find("salt marsh"), std::string::npos) << "with the text typed before it was trashed";
}

}  // namespace
}  // namespace workspace_window::testing
