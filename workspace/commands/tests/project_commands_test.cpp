// The project commands against the stand-in.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "workspace/commands/projects.h"
#include "workspace/commands/tests/commands_fixture.h"

namespace workspace {
namespace {

using namespace std::chrono_literals;
using navigation::Place;
using standin::Reply;
using standin::Script;
using testing::CommandsTest;

// One request to this path makes the project together with its first page; no separate request for
// a page follows it.
constexpr char const* created_path = "/api/v1/projects/with-page";

// The ways a request can fail short of a refused session.
struct Failure {
    char const* name;
    // Not const, because each script is moved into the service when it is used.
    Script script;
};
// Builds a fresh set on each call, since a script that has been moved out cannot be used again.
// Two replies carry an error status, one never comes, and two have status 200 with a body that is
// no project: the first is cut off in the middle, the second is valid JSON of the wrong shape and
// arrives 80 ms late.
std::vector<Failure> failures()
{
    return {
        {"refused", Script::respond(Reply::refusal(409, "slug_taken", "A project already has that address."))},
        {"a server error", Script::respond(Reply::refusal(500, "internal", "Something broke."))},
        {"dropped", Script::drop()},
        {"garbage", Script::respond(Reply::json(200, "{\"project\": [1, 2"))},
        {"late and unreadable", Script::respond(Reply::json(200, "[1]"), 80ms)},
    };
}

// Follows one creation from the command to the open page, with further presses in the same update
// to show that a single request goes out.
TEST_F(CommandsTest, ANewProjectIsSentOnceListedFirstAndOpened)
{
    open_read();
    // Taken before the command runs, so that it is a lower bound for the time in the slug.
    auto const before = std::chrono::system_clock::now();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // Puts a notice there first, so that its absence a few lines on shows that the command
        // cleared it.
        w.set_library_notice("an earlier refusal", c);
        w.new_project(window, c);
        // A second press, and a new page, while the creation is under way are dropped.
        w.new_project(window, c);
        w.new_page(window, c);
        EXPECT_FALSE(w.library_notice().has_value()) << "cleared before the request goes out";
    });
    ASSERT_TRUE(run_until([&] { return current().is<Place::Page>(); }));
    auto const sent = sent_to("POST", created_path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent_to("POST", "/api/v1/pages").empty());
    // The ordered type keeps the keys as they were sent. The plain json type would sort them into
    // description, slug, title and hide a change of order.
    auto const body = nlohmann::ordered_json::parse(sent[0].body);
    std::vector<std::string> keys;
    for (auto const& [key, value] : body.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"title", "description", "slug"}));
    EXPECT_EQ(body["title"], "Untitled Project");
    EXPECT_EQ(body["description"], "A new writing project");
    // The time the command ran, in base 36: between the slugs of the moments around it.
    auto const slug = body["slug"].get<std::string>();
    // These are comparisons of text. They agree with the order in time while the slugs have the
    // same length, because digits sort before letters, as base 36 needs.
    EXPECT_GE(slug, api::projects::new_project_slug(before));
    EXPECT_LE(slug, api::projects::new_project_slug(std::chrono::system_clock::now()));

    std::string const id = project_ids().front();
    EXPECT_EQ(id, served().projects.front()["id"].get<std::string>());
    ASSERT_NE(open_pages(), nullptr);
    ASSERT_EQ(open_pages()->size(), 1u);
    EXPECT_EQ(current(), Place(Place::Page{id, open_pages()->front().id}));
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.creating(); }));
    // The new page was added to the history on top of the library home, so a single step back
    // returns there.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.go_back(window, c); });
    EXPECT_EQ(current(), Place(Place::Library{}));
}

// Runs four commands through five failures each, twenty turns in one workspace. Each turn must
// leave the state it found, because the next one starts from it.
TEST_F(CommandsTest, EveryFailureOfAProjectCommandLeavesItsSentenceAndChangesNothing)
{
    open_read();
    // Taken once, before the first turn, so a change left behind by any turn shows in all the
    // later ones.
    auto const listed = project_ids();
    struct Command {
        char const* name;
        std::string method;
        std::string path;
        // One signature for all the commands, though the pin change has no use for the window.
        std::function<void(Workspace&, vorn::Window&, vorn::Context<Workspace>&)> run;
        std::string_view sentence;
    };
    Command const commands[] = {
        {"create", "POST", created_path, [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.new_project(window, c); },
         commands::projects::creation_refused},
        {"pin", "POST", "/api/v1/me/pins/project-letters/toggle",
         [](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.toggle_pin("project-letters", c); },
         commands::projects::pin_refused},
        {"duplicate", "POST", "/api/v1/projects/project-letters/duplicate",
         [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.duplicate_project("project-letters", window, c); },
         commands::projects::duplication_refused},
        {"delete", "DELETE", "/api/v1/projects/project-letters",
         [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.delete_project("project-letters", window, c); },
         commands::projects::deletion_refused},
    };
    for (auto const& command : commands) {
        for (auto& failure : failures()) {
            SCOPED_TRACE(std::string(command.name) + ", " + failure.name);
            // The script is set before the command runs, and moved, which is why failures() is
            // called again for each command.
            service->script(command.method, command.path, std::move(failure.script));
            // Requests of earlier turns stay on record, so only the difference counts: the fifth
            // creation starts from four and has to end at five.
            std::size_t const earlier = sent_to(command.method, command.path).size();
            update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { command.run(w, window, c); });
            // Deletion is the command here that asks first, and its request goes out only after a
            // yes. The others are already on their way.
            if (question()) {
                answer(true);
            }
            ASSERT_TRUE(run_until([&] { return notice().has_value(); }));
            EXPECT_EQ(*notice(), util::SharedString(command.sentence));
            EXPECT_EQ(sent_to(command.method, command.path).size(), earlier + 1);
            EXPECT_EQ(project_ids(), listed);
            EXPECT_FALSE(project("project-letters")->is_pinned);
            EXPECT_EQ(current(), Place(Place::Library{}));
            // No workspace event was sent: a failure of this kind does not end the session.
            EXPECT_TRUE(sent().empty());
            // Each command has its own way of being busy. All four are checked, since a slot left
            // taken would make a later turn drop its command.
            auto const idle = read([](Workspace const& w, vorn::App&) {
                return !w.creating() && !w.deleting() && !w.pinning() && w.duplicating().idle();
            });
            EXPECT_TRUE(idle) << "the command's slot is free for the next try";
        }
    }
    bool warned = false;
    // One matching record is enough. The text after the prefix differs from failure to failure, so
    // only the start is compared.
    for (auto const& record : util::log::capture::records()) {
        warned = warned || (record.target == "workspace::commands" && record.level == util::log::Level::warn &&
                            record.message.starts_with("a project action was refused: "));
    }
    EXPECT_TRUE(warned);
}

// A session that cannot be renewed is not treated as a failed command: the workspace reports its
// end once, and the library shows no sentence.
TEST_F(CommandsTest, ARefusedSessionEndsTheSessionWithoutANotice)
{
    open_read();
    // The sign-in refuses to renew from now on.
    auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
    auto const ended_connection = connection::Connection(
        std::move(client), auth::SignedIn::kept(*firebase, {"user-ended", std::nullopt, "revoked"}), std::nullopt);
    // The first workspace and its subscription are dropped before another one is opened on the
    // ended session.
    workspace.reset();
    subscription.reset();
    // This is open and not open_read, which would also wait for the project list; the test does
    // not depend on that list.
    open(ended_connection);
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.new_project(window, c);
        w.toggle_pin("project-letters", c);
    });
    ASSERT_TRUE(run_until([&] { return !sent().empty(); }));
    // Two commands met the ended session. The extra time lets a second event arrive, so that the
    // comparison below really shows there is just one.
    run_for(50ms);
    EXPECT_EQ(sent(), std::vector<WorkspaceEvent>{WorkspaceEvent::SessionEnded});
    EXPECT_FALSE(notice().has_value());
    // Neither command reached the service: without a renewed sign-in its request is not sent.
    EXPECT_TRUE(sent_to("POST", created_path).empty());
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/me/pins/project-letters/toggle").empty());
}

// A second toggle replaces the first while that one still waits for its reply, and the late reply
// must not undo the newer result.
TEST_F(CommandsTest, OnlyTheLatestPinChangeIsApplied)
{
    open_read();
    ASSERT_FALSE(project("project-letters")->is_pinned);
    // The first reply comes late, and would unpin; by then the second toggle has replaced it.
    std::string const toggle = "/api/v1/me/pins/project-letters/toggle";
    service->script("POST", toggle, Script::respond(Reply::json(200, R"({"pinned": false})"), 150ms));
    auto const before = std::chrono::system_clock::now();
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.toggle_pin("project-letters", c); });
    // The first request has to be on record before the second toggle; otherwise the second could
    // replace it before it was sent, and no late reply would exist.
    ASSERT_TRUE(run_until([&] { return sent_to("POST", toggle).size() == 1; }));
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.toggle_pin("project-letters", c); });
    ASSERT_TRUE(run_until([&] { return sent_to("POST", toggle).size() == 2; }));
    ASSERT_TRUE(run_until([&] { return !read([](Workspace const& w, vorn::App&) { return w.pinning(); }); }));
    // The stand-in flipped it once for the second request: pinned.
    EXPECT_TRUE(project("project-letters")->is_pinned);
    ASSERT_TRUE(project("project-letters")->pinned_at.has_value());
    // The time of the pin is kept in whole seconds. Had the test begun at 10.7 s, a pin in the
    // same second would read 10 and fail against 10.7, so the lower bound is rounded down too.
    EXPECT_GE(project("project-letters")->pinned_at->seconds, std::chrono::floor<std::chrono::seconds>(before));
    // Longer than the 150 ms of the first reply, so its "pinned": false would have arrived by now
    // if it were still listened to.
    run_for(200ms);
    EXPECT_TRUE(project("project-letters")->is_pinned);

    // Unpinning shows only once the reply says so.
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.toggle_pin("project-letters", c); });
    // Read directly after the command, before the reply can be handled: the project is still shown
    // as pinned, so the change is not made in advance.
    EXPECT_TRUE(project("project-letters")->is_pinned);
    ASSERT_TRUE(run_until([&] { return !project("project-letters")->is_pinned; }));
    EXPECT_FALSE(project("project-letters")->pinned_at.has_value());
}

// Unlike a creation, a duplication does not open its result. The copy is put first in the list,
// the place stays the same, and a prompt gives the copy's name.
TEST_F(CommandsTest, ADuplicateIsListedFirstAndTheWriterStays)
{
    open_read();
    std::size_t const listed = projects()->size();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.duplicate_project("project-letters", window, c);
        // Another duplication, even of another project, waits for none: it is dropped.
        w.duplicate_project("project-field-notes", window, c);
    });
    ASSERT_TRUE(run_until([&] { return projects()->size() == listed + 1; }));
    EXPECT_EQ(projects()->front().title, "Letters to Maren (copy)");
    EXPECT_EQ(sent_to("POST", "/api/v1/projects/project-letters/duplicate").size(), 1u);
    EXPECT_TRUE(sent_to("POST", "/api/v1/projects/project-field-notes/duplicate").empty());
    EXPECT_EQ(current(), Place(Place::Library{}));
    // The slot is free again by the time the copy is listed, so another duplication could start.
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.duplicating().idle(); }));
    // The writer is told what the copy is called.
    ASSERT_EQ(platform->asked_prompts.size(), 1u);
    EXPECT_EQ(platform->asked_prompts[0].level, vorn::PromptLevel::Info);
    EXPECT_EQ(platform->asked_prompts[0].message, util::SharedString("The project was duplicated."));
    EXPECT_EQ(platform->asked_prompts[0].detail, util::SharedString("\u201cLetters to Maren (copy)\u201d is now first in the Library."));
}

// The project being deleted is not the open one but was visited earlier, so the test can tell what
// happens to the history from what happens to the view.
TEST_F(CommandsTest, DeletingAProjectAsksAndForgetsItsPlaces)
{
    open_read();
    go_to("project-letters", "page-letters-january");
    go_to("project-salt-road", "page-salt-road-1");
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // Deleting and trashing share one slot. The first question takes it, so the second command
        // is dropped and its project never sees a request.
        w.delete_project("project-letters", window, c);
        // While a deletion asks, no other deletion asks.
        w.trash_project("project-salt-road", window, c);
    });
    ASSERT_TRUE(question().has_value());
    EXPECT_EQ(question()->title, util::SharedString("Delete Project"));
    answer(true);
    ASSERT_TRUE(run_until([&] { return project("project-letters") == nullptr; }));
    EXPECT_TRUE(sent_to("DELETE", "/api/v1/projects/project-salt-road").empty());
    EXPECT_EQ(current(), Place(Place::Page{"project-salt-road", "page-salt-road-1"})) << "a project not open stays";
    // Before the deletion the way back held the library home and then the January page. The place
    // in the deleted project is taken out, so going back cannot lead to it.
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.history().back; }), std::vector<Place>{Place::Library{}});
    EXPECT_EQ(open_page_id(), "page-salt-road-1");
}

TEST_F(CommandsTest, AnsweringNoSendsNothing)
{
    open_read();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.trash_project("project-letters", window, c); });
    EXPECT_EQ(question()->title, util::SharedString("Move project to trash?"));
    answer(false);
    // A fixed wait, since the test is for something that must not happen: a request sent in spite
    // of the no.
    run_for(30ms);
    EXPECT_TRUE(sent_to("DELETE", "/api/v1/projects/project-letters").empty());
    EXPECT_NE(project("project-letters"), nullptr);
    // A no frees the slot as well; otherwise no later deletion could ask.
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.deleting(); }));
}

TEST_F(CommandsTest, AnUnlistedProjectSoundsTheBell)
{
    open_read();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // Closed on purpose, so that finding it open at the end can only come from the commands
        // below. The rename opens it even though the project is unlisted and the bell sounds.
        w.sidebar_open = false;
        w.delete_project("project-nowhere", window, c);
        w.trash_project("project-nowhere", window, c);
        w.rename_project("project-nowhere", window, c);
    });
    EXPECT_EQ(platform->bells, 3u);
    EXPECT_FALSE(question().has_value());
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.sidebar_open; })) << "a rename opens the sidebar always";
}

// Trashing keeps the writer's text on this computer, so that a project restored from the service's
// trash opens with it; deleting forgets it.
TEST_F(CommandsTest, TrashingKeepsTheDraftsAndDeletingForgetsThem)
{
    // Both turns do the same up to the command, and differ only in whether the draft is still
    // there afterwards.
    for (bool const trash : {true, false}) {
        SCOPED_TRACE(trash ? "trash" : "delete");
        open_read();
        go_to("project-letters", "page-letters-january");
        std::string const writer = read([](Workspace const& w, vorn::App&) { return std::string(w.connection().signed_in().user_id()); });
        // The draft is for February while January is the open page, so what is checked is the text
        // in the store and not something the open view saved. Drafts are looked up by writer and
        // page, hence the user id read above.
        ASSERT_TRUE(store->keep_draft(writer, {"page-letters-february", "project-letters", 1, "the writer's text", {}}));
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            if (trash) {
                w.trash_project("project-letters", window, c);
            } else {
                w.delete_project("project-letters", window, c);
            }
        });
        answer(true);
        ASSERT_TRUE(run_until([&] { return project("project-letters") == nullptr; }));
        // The open page belonged to the project that went, so the writer lands on the library home
        // and no view is left.
        EXPECT_EQ(current(), Place(Place::Library{}));
        EXPECT_FALSE(open_page_id().has_value());
        // Time for the store to forget the draft after the project has left the list; read too
        // early, a deleted draft could still be found.
        run_for(50ms);
        auto const kept = store->draft(writer, "page-letters-february");
        // There are two layers here: the outer one says that the store could be read, the inner
        // one whether a draft is there. A failed read must not pass for a forgotten draft.
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->has_value(), trash);
        {
            auto lock = service->lock();
            EXPECT_TRUE(served().restore("project-letters"));
        }
        // Each turn opens its own workspace, so the old one and its subscription are dropped here.
        // The store is kept, and the next turn writes the same draft again.
        workspace.reset();
        subscription.reset();
    }
}

}  // namespace
}  // namespace workspace
