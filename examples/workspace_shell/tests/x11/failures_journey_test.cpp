// The service failing under the whole workspace on an X server of the test's own, driven through
// XTEST: a page whose read is refused, dropped, garbled or late shows the recovery screen with its
// sentence (after the loading placeholder while it is late) instead of an editor. A save that is refused, dropped or garbled shows "Save failed" in the header
// with the text kept on this computer, and the next edit saves everything once the service answers.

#include <algorithm>

#include "examples/workspace_shell/tests/x11/journey.h"
#include "workspace/writing_view/header.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace_window::testing {
namespace {

using standin::Reply;
using standin::Script;

constexpr std::string_view unloaded =
    "This page could not be loaded. Retry when your connection is available. Your local drafts have been retained.";
// The seeded project reopens its last opened page.
constexpr std::string_view last_page = "page-salt-road-2";

std::string content_path(std::string_view page) { return "/api/v1/pages/" + std::string(page) + "/content"; }

// What the open page's view shows: loading, the recovery screen's problem, or the editor.
struct Shown {
    bool loading = false;
    bool slow = false;
    std::optional<std::string> problem;
    bool editing = false;
};

Shown shown(Driver& d)
{
    return d
        .read([](Workspace const& w, vorn::App& app) {
            Shown s;
            auto view = w.open_view();
            if (!view) {
                return s;
            }
            std::visit(
                [&]<typename C>(C const& content) {
                    if constexpr (std::is_same_v<C, workspace::writing_view::Loading>) {
                        s.loading = true;
                        s.slow = content.slow;
                    } else if constexpr (std::is_same_v<C, workspace::writing_view::Recovery>) {
                        if (auto const* u = std::get_if<workspace::writing_view::recovery_screen::Unloaded>(&content.screen->retained)) {
                            s.problem = std::string(u->problem.view());
                        }
                    } else {
                        s.editing = true;
                    }
                },
                app.read_entity(*view).content());
            return s;
        })
        .value_or(Shown{});
}

// The header's save statuses of the open page, as drawn.
std::vector<std::string> save_statuses(Driver& d)
{
    return d
        .read([](Workspace const& w, vorn::App& app) {
            std::vector<std::string> texts;
            auto view = w.open_view();
            auto const* draft = view ? app.read_entity(*view).draft() : nullptr;
            if (draft != nullptr) {
                for (auto const& s : workspace::writing_view::header::statuses(false, draft->autosave.status, app.read_entity(*view).flashing())) {
                    texts.emplace_back(s.text.view());
                }
            }
            return texts;
        })
        .value_or(std::vector<std::string>{});
}

TEST_F(WorkspaceJourney, PageReadsThatFailShowTheRecoveryScreenWithItsSentence)
{
    vorn_linux::testing::PrivateXServer server("1100x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    struct Case {
        char const* name;
        Script script;
        bool late;
    };
    Case const cases[] = {
        {"refused", Script::respond(Reply::refusal(503, "unavailable", "The service is resting.")), false},
        {"dropped", Script::drop(), false},
        {"garbled", Script::respond(Reply::json(200, "{\"content\": [1, 2")), false},
        {"late and refused", Script::respond(Reply::refusal(500, "internal", "Something broke."), 1500ms), true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Enough for every read of the page, the read-ahead's and the view's own, until forgotten.
        for (int i = 0; i < 12; ++i) {
            service->script("GET", content_path(last_page), c.script);
        }
        struct Seen {
            bool placeholder = false;
            std::optional<std::string> problem;
        } seen;
        bool const driven = run(server, [&](Driver& d, XTestInput&) -> vorn::Task<void> {
            if (!co_await d.click("library.recent", project)) {
                co_return;
            }
            if (c.late) {
                seen.placeholder = co_await d.until([&] { return shown(d).slow; });
            }
            if (!co_await d.until([&] { return shown(d).problem.has_value(); }, 20s)) {
                co_return;
            }
            seen.problem = shown(d).problem;
        });
        service->forget_scripts("GET", content_path(last_page));
        ASSERT_TRUE(driven);
        EXPECT_EQ(seen.placeholder, c.late) << "the loading placeholder shows while the read is late";
        EXPECT_EQ(seen.problem, std::optional<std::string>(unloaded));
    }
}

TEST_F(WorkspaceJourney, SavesThatFailShowSaveFailedAndTheNextEditSavesEverything)
{
    vorn_linux::testing::PrivateXServer server("1100x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    struct Case {
        char const* name;
        Script script;
        char const* typed;
        bool late = false;
    };
    Case const cases[] = {
        {"refused", Script::respond(Reply::refusal(503, "unavailable", "The service is resting.")), " ebb"},
        {"dropped", Script::drop(), " tide"},
        {"garbled", Script::respond(Reply::json(200, "{\"revision\": \"")), " wrack"},
        {"late and refused", Script::respond(Reply::refusal(500, "internal", "Something broke."), 1500ms), " spume", true},
    };
    struct Seen {
        std::string name;
        bool late = false;
        bool cleared_by_edit = false;
        bool saving_shown = false;
        bool failed_shown = false;
        bool kept = false;
    };
    std::vector<Seen> seen;
    bool saved_at_last = false;
    std::optional<std::string> page;
    bool const driven = run(server, [&](Driver& d, XTestInput&) -> vorn::Task<void> {
        page = co_await d.open_project();
        if (!page) {
            co_return;
        }
        for (auto const& c : cases) {
            Seen s{c.name, c.late};
            service->script("PUT", content_path(*page), c.script);
            co_await d.type_at_end(c.typed);
            auto const showing = [&](std::string_view text) {
                auto const statuses = save_statuses(d);
                return std::ranges::find(statuses, std::string(text)) != statuses.end();
            };
            // The edit clears the last failure; the save a second later fails again.
            s.cleared_by_edit = !showing("Save failed");
            if (c.late) {
                s.saving_shown = co_await d.until([&] { return showing("Saving"); });
            }
            s.failed_shown = co_await d.until([&] { return showing("Save failed"); });
            s.kept = co_await d.until([&] {
                return d.read([](Workspace const& w, vorn::App& app) {
                            auto view = w.open_view();
                            auto const* draft = view ? app.read_entity(*view).draft() : nullptr;
                            return draft && draft->kept_write.has_value();
                        })
                    .value_or(false);
            });
            seen.push_back(std::move(s));
        }
        // The service answers again: the next edit saves all that was typed.
        co_await d.type_at_end(" foam");
        saved_at_last = co_await d.until([&] {
            auto const text = stored_text(*page);
            return std::ranges::all_of(cases, [&](Case const& c) { return text.find(c.typed) != std::string::npos; }) &&
                   text.find(" foam") != std::string::npos;
        });
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(page) << "the project's page opened";
    ASSERT_EQ(seen.size(), std::size(cases));
    for (auto const& s : seen) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.cleared_by_edit);
        EXPECT_EQ(s.saving_shown, s.late) << "Saving shows while the reply is late";
        EXPECT_TRUE(s.failed_shown) << "the header shows Save failed";
        EXPECT_TRUE(s.kept) << "the text is kept on this computer";
    }
    EXPECT_TRUE(saved_at_last) << "the next edit saved everything typed";
}

}  // namespace
}  // namespace workspace_window::testing
