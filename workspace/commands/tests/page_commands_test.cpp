// The page commands against the stand-in.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "workspace/commands/handlers.h"
#include "workspace/commands/pages.h"
#include "workspace/commands/tests/commands_fixture.h"

namespace workspace {
namespace {

using namespace std::chrono_literals;
using navigation::Place;
using standin::Reply;
using standin::Script;
using testing::CommandsTest;

// Keeps the order of the list, so one comparison checks both which pages are listed and where.
std::vector<std::string> ids_of(std::vector<library::Page> const& pages)
{
    std::vector<std::string> ids;
    for (auto const& page : pages) {
        ids.push_back(page.id);
    }
    return ids;
}

// A new page needs a project to go to. From the library home the command only sounds the bell;
// from a page it sends one request for that page's project and opens the result.
TEST_F(CommandsTest, ANewPageGoesToTheProjectOfThePlaceAndOpens)
{
    open_read();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.new_page(window, c); });
    EXPECT_EQ(platform->bells, 1u) << "the library home has no project";
    // The refused command must not hold the creation slot, or the new page asked for below would
    // be dropped.
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.creating(); }));

    go_to("project-letters", "page-letters-january");
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // Pages and projects share one creation slot. The page takes it, so the project asked for
        // in the same update is dropped, and no request for it is found below.
        w.new_page(window, c);
        w.new_project(window, c);
    });
    // The first half matters: an empty id also differs from the January page, so without it the
    // wait could end while no view is open.
    ASSERT_TRUE(run_until([&] { return open_page_id() && open_page_id() != "page-letters-january"; }));
    auto const sent = sent_to("POST", "/api/v1/pages");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sent[0].body), (nlohmann::json{{"project_id", "project-letters"}}));
    EXPECT_TRUE(sent_to("POST", "/api/v1/projects/with-page").empty());
    ASSERT_NE(open_pages(), nullptr);
    // The new page is added at the end of the list.
    EXPECT_EQ(ids_of(*open_pages()).back(), *open_page_id());
    // The project starts with January and February, so the new page makes three.
    EXPECT_EQ(open_pages()->size(), 3u);
    EXPECT_EQ(current(), Place(Place::Page{"project-letters", *open_page_id()}));
}

// Calls open_created directly with a page whose id is in the list already, as when the list was
// read again before the creation's reply came in.
TEST_F(CommandsTest, ACreatedPageAlreadyListedReplacesItsEntry)
{
    open_read();
    go_to("project-letters", "page-letters-january");
    api::pages::CreatedPage created;
    created.page.id = "page-letters-february";
    created.page.project_id = "project-letters";
    created.page.title = "February, renamed";
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.open_created(created, window, c); });
    ASSERT_TRUE(run_until([&] { return open_page_id() == "page-letters-february"; }));
    // Still two entries, in the same order: the page was matched by id and not appended. The new
    // title below shows that the entry took the created page's data.
    EXPECT_EQ(ids_of(*open_pages()), (std::vector<std::string>{"page-letters-january", "page-letters-february"}));
    EXPECT_EQ(open_pages()->back().title, "February, renamed");
}

// The warnings belong to the creation and not to the page, so they show once and are gone when the
// writer comes back to the page.
TEST_F(CommandsTest, ACreatedPagesWarningsGoToItsFirstOpeningOnly)
{
    open_read();
    go_to("project-letters", "page-letters-january");
    // Dereferences the view without a check, so it may be called only while a page is open.
    auto const warnings = [&] {
        auto view = read([](Workspace const& w, vorn::App&) { return w.open_view(); });
        return cx->read_entity(*view, [](writing_view::WritingView const& v, vorn::App&) { return v.warnings(); });
    };
    api::pages::CreatedPage created;
    created.page.id = "page-letters-february";
    created.page.project_id = "project-letters";
    created.warnings = {"This project is close to its page limit."};
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.open_created(created, window, c); });
    ASSERT_TRUE(run_until([&] { return open_page_id() == "page-letters-february"; }));
    EXPECT_EQ(warnings(), (std::vector<util::SharedString>{util::SharedString("This project is close to its page limit.")}));

    // Leaving the page and returning tells a warning shown once from one that is stored with the
    // page.
    go_to("project-letters", "page-letters-january");
    EXPECT_TRUE(warnings().empty());
    go_to("project-letters", "page-letters-february");
    EXPECT_TRUE(warnings().empty()) << "the warnings went with the first opening";
}

TEST_F(CommandsTest, AFailedPageCreationPromptsWithTheReason)
{
    open_read();
    go_to("project-letters", "page-letters-january");
    struct Case {
        char const* name;
        Script script;
        std::string detail;
    };
    // Each case takes its detail from another source. A refusal brings its own sentence; an empty
    // 503 has none, so the status number is shown; a dropped connection has no status at all; and
    // a 201 without a page counts as a failure although its status means success.
    Case cases[] = {
        {"refused", Script::respond(Reply::refusal(403, "forbidden", "You cannot add pages here.")), "You cannot add pages here."},
        {"a server error", Script::respond(Reply::json(503, "")), "Orlith refused the request (HTTP 503)"},
        {"dropped", Script::drop(), "Orlith could not be reached"},
        {"no page in the reply", Script::respond(Reply::json(201, R"({"warnings": []})"), 50ms),
         "Orlith sent a response this version cannot read"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Prompts pile up on the platform. Without clearing them the wait below would end at once
        // on the previous case's prompt, and front() would return that one.
        platform->asked_prompts.clear();
        // The script has to be in place before the command runs, since the request is answered
        // from it.
        service->script("POST", "/api/v1/pages", std::move(c.script));
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.new_page(window, c); });
        ASSERT_TRUE(run_until([&] { return !platform->asked_prompts.empty(); }));
        auto const& prompt = platform->asked_prompts.front();
        EXPECT_EQ(prompt.level, vorn::PromptLevel::Critical);
        EXPECT_EQ(prompt.message, util::SharedString("The page could not be created."));
        EXPECT_EQ(prompt.detail, util::SharedString(c.detail));
        // A failed creation leaves the writer on the page they were on, with the list as it was.
        EXPECT_EQ(open_page_id(), "page-letters-january");
        EXPECT_EQ(open_pages()->size(), 2u);
        // The next case depends on this: with the slot still held, its new_page would be dropped
        // and its prompt would never come.
        EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.creating(); })) << "free before the prompt";
    }
}

// Covers both sides of a deletion: the open page, which has to give way to another one, and a page
// that is not open, which leaves the view alone.
TEST_F(CommandsTest, DeletingTheOpenPageLandsOnTheFirstPageLeft)
{
    open_read();
    go_to("project-salt-road", "page-salt-road-2");
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // The first call raises its question and takes the deletion slot. The second comes while
        // that question stands and is dropped, so the question below names page 2.
        w.delete_page("page-salt-road-2", window, c);
        w.delete_page("page-salt-road-3", window, c);
    });
    ASSERT_TRUE(question().has_value());
    EXPECT_EQ(question()->description,
              util::SharedString("Are you sure you want to delete \"Chapter Two: Lanterns\"? This action cannot be undone."));
    answer(true);
    // The landing page is the first in the list, not a neighbour by rule: pages 1, 2 and 3 without
    // 2 leave 1 and 3, and 1 opens.
    ASSERT_TRUE(run_until([&] { return open_page_id() == "page-salt-road-1"; }));
    // The stand-in answers 204, which is a success.
    EXPECT_EQ(sent_to("DELETE", "/api/v1/pages/page-salt-road-2").size(), 1u);
    EXPECT_TRUE(sent_to("DELETE", "/api/v1/pages/page-salt-road-3").empty()) << "one deletion at a time";
    EXPECT_EQ(ids_of(*open_pages()), (std::vector<std::string>{"page-salt-road-1", "page-salt-road-3"}));
    EXPECT_EQ(current(), Place(Place::Page{"project-salt-road", "page-salt-road-1"}));
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.history().back; }), std::vector<Place>{Place::Library{}})
        << "the deleted page's place is replaced, not kept behind";

    // A page that is not open goes without moving the writer.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.delete_page("page-salt-road-3", window, c); });
    // With the first deletion finished the slot is free again, so the same page that was dropped
    // above now gets its question.
    answer(true);
    ASSERT_TRUE(run_until([&] { return open_pages()->size() == 1; }));
    EXPECT_EQ(open_page_id(), "page-salt-road-1");
}

// Runs the same deletion against replies that count as success and replies that do not. An empty
// body and an empty array pass with a 200, while text that is not JSON fails with the same status.
TEST_F(CommandsTest, DeletionRepliesAndFailures)
{
    open_read();
    go_to("project-salt-road", "page-salt-road-1");
    struct Case {
        char const* name;
        Script script;
        bool deleted;
    };
    // The failures leave the third page; then the second and the third go.
    Case cases[] = {
        {"refused", Script::respond(Reply::refusal(404, "not_found", "There is no such page.")), false},
        {"a server error", Script::respond(Reply::refusal(500, "internal", "Something broke.")), false},
        {"dropped", Script::drop(), false},
        {"garbage", Script::respond(Reply::json(200, "nonsense"), 50ms), false},
        {"an empty 200", Script::respond(Reply::json(200, "")), true},
        {"an empty array", Script::respond(Reply::json(200, "[]")), true},
    };
    // One page for each case, in order. The four failures can all name page 3, because it stays
    // listed; the fifth case removes page 2 and the sixth page 3. Page 1 stays open throughout,
    // and two pages are still listed before the last deletion, so no case turns into the reset of
    // an only page.
    std::vector<std::string> const pages = {"page-salt-road-3", "page-salt-road-3", "page-salt-road-3",
                                            "page-salt-road-3", "page-salt-road-2", "page-salt-road-3"};
    std::size_t turn = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const page = pages[turn++];
        platform->asked_prompts.clear();
        service->script("DELETE", "/api/v1/pages/" + page, std::move(c.script));
        // Counted anew in each turn, since the successful cases shorten the list for those after
        // them.
        std::size_t const listed = open_pages()->size();
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.delete_page(page, window, cx); });
        ASSERT_TRUE(question().has_value());
        answer(true);
        // The slot is freed on success and on failure alike, so one wait serves all the cases.
        ASSERT_TRUE(run_until([&] { return !read([](Workspace const& w, vorn::App&) { return w.deleting(); }); }));
        // Gives a prompt that should not come the time to appear; otherwise the check for no
        // prompts could pass too early.
        run_for(10ms);
        if (c.deleted) {
            EXPECT_EQ(open_pages()->size(), listed - 1);
            EXPECT_TRUE(platform->asked_prompts.empty());
        } else {
            EXPECT_EQ(open_pages()->size(), listed);
            ASSERT_TRUE(run_until([&] { return !platform->asked_prompts.empty(); }));
            ASSERT_EQ(platform->asked_prompts.size(), 1u);
            EXPECT_EQ(platform->asked_prompts[0].level, vorn::PromptLevel::Warning);
            EXPECT_EQ(platform->asked_prompts[0].message, util::SharedString("Failed to delete page. Please try again."));
            // The service's own sentence, such as "There is no such page.", is not passed on here,
            // unlike in a failed page creation.
            EXPECT_FALSE(platform->asked_prompts[0].detail.has_value());
        }
    }
}

// A project keeps at least one page. When the page to delete is the only one listed, the same
// command asks to reset it and sends no deletion.
TEST_F(CommandsTest, TheOnlyPageIsResetInsteadOfDeleted)
{
    open_read();
    library::PageId const only = "page-field-notes-1";
    go_to("project-field-notes", only);
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.delete_page(only, window, c); });
    EXPECT_EQ(question()->title, util::SharedString("Reset page"));
    EXPECT_EQ(question()->description,
              util::SharedString("This will erase all content in \"Terns\" and give you a blank page."));
    answer(true);
    // Nothing is expected to happen, so there is no condition to wait for. The fixed time lets a
    // wrong request show itself.
    run_for(30ms);
    EXPECT_TRUE(sent_to("DELETE", "/api/v1/pages/" + only).empty()) << "emptying is the page's own save";
    EXPECT_EQ(open_pages()->size(), 1u);
    EXPECT_EQ(open_page_id(), only);
    // A reset does not leave the deletion slot taken.
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.deleting(); }));
}

TEST_F(CommandsTest, RenamingAPageStartsOnlyOnTheOpenPage)
{
    open_read();
    // Renaming is a state of the open view's title, so it is read from the view. The view is
    // dereferenced unchecked: call this only with a page open.
    auto const renaming = [&] {
        auto view = read([](Workspace const& w, vorn::App&) { return w.open_view(); });
        return cx->read_entity(*view, [](writing_view::WritingView const& v, vorn::App&) {
            return std::holds_alternative<writing_view::title::Renaming>(v.title());
        });
    };
    auto const rename = [&](library::PageId page) {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.rename_page(page, window, c); });
    };
    rename("page-letters-january");
    EXPECT_EQ(platform->bells, 1u) << "no page is open";

    go_to("project-letters", "page-letters-january");
    // go_to returns once the view is there. The renames below wait for its draft as well, so that
    // a refusal comes from the page asked for and not from a page still loading.
    ASSERT_TRUE(run_until([&] {
        auto view = read([](Workspace const& w, vorn::App&) { return w.open_view(); });
        return cx->read_entity(*view, [](writing_view::WritingView const& v, vorn::App&) { return v.draft() != nullptr; });
    }));
    rename("page-letters-february");
    EXPECT_EQ(platform->bells, 2u) << "another page of the open project";
    EXPECT_EQ(open_page_id(), "page-letters-january") << "the action never opens a page";
    EXPECT_FALSE(renaming());

    rename("page-letters-january");
    // The count stays at two: the rename that is accepted makes no sound.
    EXPECT_EQ(platform->bells, 2u);
    EXPECT_TRUE(renaming());
}

// A page counts as unlisted in two ways: on the library home no project is open, and inside
// another project the open list does not hold it. Each attempt sounds one bell and asks nothing.
TEST_F(CommandsTest, AnUnlistedPageSoundsTheBell)
{
    open_read();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.delete_page("page-salt-road-1", window, c); });
    go_to("project-letters", "page-letters-january");
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.delete_page("page-salt-road-1", window, c); });
    EXPECT_EQ(platform->bells, 2u);
    EXPECT_FALSE(question().has_value());
}

}  // namespace
}  // namespace workspace

namespace workspace {
namespace {

// The root a coordinator draws: the workspace's focus, with the command handlers on it.
struct Root {
    vorn::Entity<Workspace> workspace;

    // The handlers need the workspace's own context, so the element is built inside an update of
    // the workspace. It tracks the workspace's focus handle, which ties the handlers to that
    // focus.
    vorn::AnyElement render(vorn::Window&, vorn::Context<Root>& cx)
    {
        return workspace.update(cx, [](Workspace& w, vorn::Context<Workspace>& c) {
            return vorn::into_any_element(
                commands::install_command_handlers<Workspace>(vorn::div().size_full().track_focus(w.focus_handle()), c));
        });
    }
};

TEST_F(CommandsTest, TheHandlersOnTheRootReachTheCommands)
{
    open_read();
    // The root holds the fixture's own workspace, so what the actions do can be seen through the
    // usual helpers.
    auto root = cx->update([&](vorn::App& app) { return app.new_entity<Root>([&](vorn::Context<Root>&) { return Root{*workspace}; }); });
    in_window([&](vorn::Window& window, vorn::App& app) {
        window.set_root(vorn::AnyView(root));
        // The handlers are attached while rendering, so the root must be drawn before an action is
        // dispatched; earlier there would be nothing to receive it.
        window.draw_and_present(app);
        // This page is unlisted, so the command ends with a bell and leaves the deletion slot
        // free. The trash action below depends on that to get its question.
        window.dispatch_action(std::make_unique<commands::DeletePage>("page-nowhere"), app);
        window.dispatch_action(std::make_unique<commands::NewPage>(), app);
        window.dispatch_action(std::make_unique<commands::TrashProject>("project-letters"), app);
    });
    EXPECT_EQ(platform->bells, 2u) << "an unlisted page, and a new page on the library home";
    ASSERT_TRUE(question().has_value());
    EXPECT_EQ(question()->title, util::SharedString("Move project to trash?"));
}

}  // namespace
}  // namespace workspace
