// The panel beside the open page in a workspace over the stand-in (HTTPS and its realtime socket),
// on the fake clock: the chat and the outline replacing each other, what the writing view and the
// `Beside` are told, the outline kept across pages and dropped across projects, the sessions the
// chat is asked to open, the places that close the panel, and the scenes the continuation at the
// caret gets.

#include <gtest/gtest.h>

#include "assist/host/host_request.h"
#include "util/log_capture.h"
#include "vorn/window_input/window_input.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/tests/panel_view.h"
#include "workspace/outline/tests/outline_view.h"
#include "workspace/side_panel/beside.h"
#include "workspace/side_panel/side_panel.h"
#include "workspace/tests/live_fixture.h"
#include "workspace/writing_settings/writing_settings.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::testing {
namespace {

using namespace std::chrono_literals;
using chat::ChatPanelTestView;
using navigation::Place;
using writing_view::SidePanel;

// Runs a whole signed-in workspace and checks its side panel from outside: by its kind, the
// `Beside` entity, what the open page was told, and the requests and warnings left behind.
// `SidePanelTest` signs in during `SetUp`, and most tests then call `go_to`, since the panels need
// an open page. After that they toggle through `act`, emit the events a button or a card would, or
// call the workspace directly. Work that crosses the service is awaited with `run_until`, while
// slides are passed by moving the clock. One plain test at the end covers the ordering of caret
// scenes without a workspace.
constexpr std::string_view sessions_path = "/api/v1/chat/sessions";

class SidePanelTest : public LiveWorkspaceTest {
protected:
    void SetUp() override
    {
        // The order matters: the base sets up the service, `before_sign_in` may then change its
        // answers, and only after that does `open` sign in. A hook run later would miss the first
        // session.
        LiveWorkspaceTest::SetUp();
        before_sign_in();
        open(live());
    }
    virtual void before_sign_in() {}

    // Opens the page and waits for its editor.
    void go_to(std::string project, std::string page)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Page{project, page}, window, c); });
        // Both conditions are needed: the id rules out the view of the page open before, and the
        // draft shows that the editor has loaded. A failed ASSERT returns from this helper only,
        // so the calling test goes on and reports its own failures too.
        ASSERT_TRUE(run_until([&] {
            return read([&](Workspace const& w, vorn::App& app) {
                auto view = w.open_view();
                return view && app.read_entity(*view).page().id == page && app.read_entity(*view).draft() != nullptr;
            });
        })) << page;
    }

    // Takes a member pointer so that the tables below can hold the toggle itself as a column.
    void act(void (Workspace::*toggle)(vorn::Window&, vorn::Context<Workspace>&))
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { (w.*toggle)(window, c); });
    }

    SidePanel kind() { return read([](Workspace const& w, vorn::App&) { return w.side_panel().kind(); }); }
    std::optional<vorn::Entity<chat::ChatPanel>> chat() { return read([](Workspace const& w, vorn::App&) { return w.side_panel().chat(); }); }
    std::optional<vorn::Entity<outline::Outline>> kept() { return read([](Workspace const& w, vorn::App&) { return w.kept_outline(); }); }

    // What the open page was told: the kind beside it and the number the chat quotes it under.
    std::pair<SidePanel, std::optional<std::uint32_t>> told()
    {
        // Reads through the open view without checking it, so a page must be open when this is
        // called.
        return read([](Workspace const& w, vorn::App& app) {
            auto const& view = app.read_entity(*w.open_view());
            return std::pair{view.side_panel(), view.quoting()};
        });
    }

    // The named return type makes the lambda hand back a reference into the entity instead of a
    // copy. Read it at once and call again after an action; a value to compare across an action
    // has to be copied out first, as `before` is in the toggle table.
    side_panel::beside::Beside const& beside()
    {
        auto entity = read([](Workspace const& w, vorn::App&) { return w.beside(); });
        return cx->read_entity(entity, [](side_panel::beside::Beside const& b, vorn::App&) -> side_panel::beside::Beside const& { return b; });
    }

    std::vector<assist::scenes::CaretScene> caret_scenes()
    {
        return read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.caret_scenes()).scenes(); });
    }

    // Counts what the service has recorded, so a test that wants to count from one clears the
    // records first.
    std::size_t listings() { return service->requests_to("GET", sessions_path).size(); }

    // Asks the workspace, as the Ask card does, to carry a conversation on in the chat.
    void continue_in_chat(assist::host::ChatHandoff handoff)
    {
        // The request is emitted from the assist host that the writing settings hold, so the
        // workspace's own handling of host requests is under test and not a direct call into the
        // panel.
        auto const host = read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.writing_settings()).assist_host(); });
        cx->update_entity(host, [&](assist::host::AssistHost&, vorn::Context<assist::host::AssistHost>& hcx) {
            hcx.emit(assist::host::HostRequest{assist::host::requests::ContinueInChat{std::move(handoff)}});
        });
    }
    // The warnings of chats that Ask could not start, so far.
    static std::size_t unstarted_asks()
    {
        // The log capture accumulates, so the count is only useful as a difference: tests take it
        // before the request and wait for one more.
        std::size_t found = 0;
        for (auto const& record : util::log::capture::records()) {
            found += record.target == "workspace::side_panel" && record.message.starts_with("the chat could not be started from Ask: ") ? 1 : 0;
        }
        return found;
    }
};

// Every sign-in here lasts a minute, inside the refresh margin, so each request renews the session
// first and an emptied store of refresh tokens ends it at the next request.
class EndedSignInTest : public SidePanelTest {
protected:
    void before_sign_in() override
    {
        auto lock = service->lock();
        area().expires_in = "60";
    }
};

// The rows are one sequence, not separate cases: each starts from the panel the row before left
// open. The same toggle therefore opens in row one, replaces the outline in row three and closes
// in row four.
TEST_F(SidePanelTest, TheChatAndTheOutlineReplaceEachOtherAndThePageIsToldEachKind)
{
    go_to("project-salt-road", "page-salt-road-2");
    struct Step {
        std::string_view name;
        void (Workspace::*toggle)(vorn::Window&, vorn::Context<Workspace>&);
        SidePanel kind;
        std::optional<std::uint32_t> quoting;
        bool beside_shows;
        // Only compared when `beside_shows` is true; in the closing rows there is no shown panel
        // to ask.
        bool beside_chat;
    };
    Step const steps[] = {
        {"the chat opens", &Workspace::toggle_chat, SidePanel::Chat, 2, true, true},
        {"the outline replaces it", &Workspace::toggle_outline, SidePanel::Outline, std::nullopt, true, false},
        {"the chat replaces the outline", &Workspace::toggle_chat, SidePanel::Chat, 2, true, true},
        {"the chat closes, not back to the outline", &Workspace::toggle_chat, SidePanel::None, std::nullopt, false, false},
        {"the outline again", &Workspace::toggle_outline, SidePanel::Outline, std::nullopt, true, false},
        {"the outline closes", &Workspace::toggle_outline, SidePanel::None, std::nullopt, false, false},
    };
    std::optional<vorn::Entity<outline::Outline>> first_outline;
    for (auto const& step : steps) {
        // Copied before the toggle, so that with `beside_shows` it picks out the swaps. Rows two
        // and three have a panel both before and after and must leave nothing sliding out; rows
        // one, four, five and six are openings or closings and skip that check.
        auto const before = beside().shown.has_value();
        act(step.toggle);
        EXPECT_EQ(kind(), step.kind) << step.name;
        EXPECT_EQ(told(), std::pair(step.kind, step.quoting)) << step.name;
        ASSERT_EQ(beside().shown.has_value(), step.beside_shows) << step.name;
        if (step.beside_shows) {
            EXPECT_EQ(beside().shown->chat, step.beside_chat) << step.name;
        }
        // A swap is at once: only a panel coming or going moves.
        if (before && step.beside_shows) {
            EXPECT_FALSE(beside().motion.leaving.has_value()) << step.name;
        }
        if (step.kind == SidePanel::Outline) {
            // Remembered at row two, where the comparison below is trivially true. The real check
            // comes at row five, after the chat has replaced the outline and closed again: the
            // same entity must come back.
            if (!first_outline) {
                first_outline = kept();
            }
            EXPECT_EQ(kept()->entity_id(), first_outline->entity_id()) << step.name << ": the kept outline is reused";
        }
        // Moves past the slide of a panel coming or going, so the next row starts from a settled
        // one.
        cx->advance_clock(200ms);
        cx->run_until_parked();
    }
    EXPECT_TRUE(kept()) << "a hidden outline stays kept";
}

// The page's Chat and Show outline buttons: the panel takes the focus (the chat on its draft, the
// outline itself), keeps where it came from across a swap, and gives it back when it closes; a
// focus the writer moved out of the panel meanwhile stays where they put it.
TEST_F(SidePanelTest, APanelOpenedFromItsButtonTakesTheFocusAndGivesItBackWhenItCloses)
{
    go_to("project-salt-road", "page-salt-road-2");
    // Two bare handles, tied to no drawn element, are enough here: the test only asks which handle
    // holds the focus.
    vorn::FocusHandle const button = cx->update([](vorn::App& app) { return app.focus_handle(); });
    vorn::FocusHandle const page = cx->update([](vorn::App& app) { return app.focus_handle(); });
    auto focus_on = [&](vorn::FocusHandle const& handle) {
        in_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(handle, app); });
    };
    auto focused = [&] { return in_window([](vorn::Window& window, vorn::App&) { return window.input()->focus(); }); };
    auto press = [&](writing_view::WritingEvent event) {
        // Emits from the open page's view, the way its buttons do. This differs from `act`, which
        // calls the workspace directly; the last lines of the test show that the direct call does
        // not move the focus.
        auto const view = read([](Workspace const& w, vorn::App&) { return *w.open_view(); });
        cx->update_entity(view, [&](writing_view::WritingView&, vorn::Context<writing_view::WritingView>& c) { c.emit(event); });
        cx->run_until_parked();
    };
    // Looks the panel up on each call because a reopened chat is a new entity. A chat must be
    // open, as the optional is dereferenced unchecked.
    auto draft = [&] { return cx->read_entity(*chat(), [](chat::ChatPanel const& p, vorn::App& app) { return p.draft_focus(app); }); };

    focus_on(button);
    press(writing_view::WritingEvent{writing_view::events::ToggleChat{}});
    ASSERT_TRUE(chat());
    EXPECT_EQ(focused(), draft().id()) << "the chat opens on its draft";
    press(writing_view::WritingEvent{writing_view::events::ToggleOutline{}});
    ASSERT_EQ(kind(), SidePanel::Outline);
    EXPECT_EQ(focused(), cx->read_entity(*kept(), [](outline::Outline const& o, vorn::App&) { return o.menu_opener(); }).id())
        << "the outline that replaced the chat has the focus";
    // Closes the second of two panels. The answer must be the button and not the chat's draft,
    // which had the focus just before the outline came, so the swap must not overwrite the
    // remembered handle.
    press(writing_view::WritingEvent{writing_view::events::ToggleOutline{}});
    EXPECT_EQ(kind(), SidePanel::None);
    EXPECT_EQ(focused(), button.id()) << "the focus goes back to where it was before either panel";

    focus_on(button);
    press(writing_view::WritingEvent{writing_view::events::ToggleChat{}});
    // The focus leaves the panel before the close, so handing it back to the button would take it
    // from where the writer put it. The close comes from the panel's own event this time, not from
    // a toggle.
    focus_on(page);
    cx->update_entity(*chat(), [](chat::ChatPanel&, vorn::Context<chat::ChatPanel>& c) { c.emit(chat::ChatPanelEvent{chat::events::Close{}}); });
    cx->run_until_parked();
    EXPECT_EQ(kind(), SidePanel::None);
    EXPECT_EQ(focused(), page.id()) << "a focus moved out of the panel stays";

    focus_on(button);
    act(&Workspace::toggle_chat);
    EXPECT_EQ(focused(), button.id()) << "a chat opened another way leaves the focus alone";
}

TEST_F(SidePanelTest, ThreeTogglesOfTheChatMakeTwoPanelsEachListingTheSessions)
{
    go_to("project-salt-road", "page-salt-road-1");
    service->clear_records();
    act(&Workspace::toggle_chat);
    auto first = chat();
    ASSERT_TRUE(first);
    // A weak handle and the bare id are all the test keeps. A strong handle held here would keep
    // the first panel alive and make the final `upgrade` succeed whatever the workspace did.
    auto const weak = first->downgrade();
    auto const first_id = first->entity_id();
    first.reset();
    // The first listing has to be recorded before the panel closes, so that the second count can
    // only come from the second panel.
    ASSERT_TRUE(run_until([&] { return listings() == 1; }));
    act(&Workspace::toggle_chat);
    EXPECT_EQ(kind(), SidePanel::None);
    EXPECT_FALSE(chat());
    act(&Workspace::toggle_chat);
    auto const second = chat();
    ASSERT_TRUE(second);
    EXPECT_NE(second->entity_id(), first_id);
    ASSERT_TRUE(run_until([&] { return listings() == 2; })) << "the new panel lists the sessions anew";
    // The closed panel was drawn while it slid out, then released.
    cx->advance_clock(100ms);
    cx->run_until_parked();
    EXPECT_FALSE(weak.upgrade()) << "the replaced chat panel is gone";
}

TEST_F(SidePanelTest, SessionsAskedOfTheChatWhileItListsOpenTheLastOnceTheListArrives)
{
    go_to("project-salt-road", "page-salt-road-1");
    // Both requests are made inside one update, so the session list has no chance to arrive
    // between them. Each returns true, although the session itself is only parked until the list
    // is there.
    bool const shown = update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        bool const a = w.open_chat_session("chat-first", std::nullopt, window, c);
        bool const b = w.open_chat_session("chat-second", std::nullopt, window, c);
        return a && b;
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(kind(), SidePanel::Chat) << "the chat opened for the session";
    auto const panel = chat();
    ASSERT_TRUE(panel);
    auto const parked = cx->read_entity(*panel, [](chat::ChatPanel const& p, vorn::App&) { return ChatPanelTestView::of(p).open_after_load; });
    ASSERT_TRUE(parked);
    EXPECT_EQ(parked->first, "chat-second") << "the second replaces the first";
}

TEST_F(SidePanelTest, WithoutAnOpenPageNeitherPanelOpens)
{
    // No `go_to` came first, so the workspace has no open page. `show_opened_chat` returns
    // nothing, so its refusal shows only in the panel kind staying `None` and `Beside` showing
    // nothing.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.toggle_chat(window, c);
        w.toggle_outline(window, c);
        EXPECT_FALSE(w.open_chat_session("chat-1", std::nullopt, window, c));
        w.show_opened_chat(api::chat_sessions::ChatSessionWithMessages{}, window, c);
    });
    EXPECT_EQ(kind(), SidePanel::None);
    EXPECT_FALSE(kept());
    EXPECT_FALSE(beside().shown);
}

TEST_F(SidePanelTest, AShownOpenedChatLeavesAnAnswerThatStreamsInPlace)
{
    go_to("project-salt-road", "page-salt-road-1");
    act(&Workspace::toggle_chat);
    // Waits out the listing that opening the chat started, so that neither session shown below
    // meets a panel still loading its list.
    ASSERT_TRUE(run_until([&] { return !cx->read_entity(*chat(), [](chat::ChatPanel const& p, vorn::App&) { return ChatPanelTestView::of(p).loading_sessions; }); }));
    auto opened = [](std::string id) {
        api::chat_sessions::ChatSessionWithMessages record;
        record.session.id = std::move(id);
        record.session.project_id = "project-salt-road";
        return record;
    };
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.show_opened_chat(opened("chat-shown"), window, c); });
    auto const session = [&] {
        return cx->read_entity(*chat(), [](chat::ChatPanel const& p, vorn::App&) { return ChatPanelTestView::of(p).session ? ChatPanelTestView::of(p).session->id : std::string(); });
    };
    EXPECT_EQ(session(), "chat-shown");
    // An answer under way keeps the panel as it is.
    cx->update_entity(*chat(), [](chat::ChatPanel& p, vorn::Context<chat::ChatPanel>&) { ChatPanelTestView::of(p).answering.emplace(); });
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.show_opened_chat(opened("chat-later"), window, c); });
    EXPECT_EQ(session(), "chat-shown");
    // The answer was put in place by hand, with no request behind it that would end it, so the
    // test takes it out again.
    cx->update_entity(*chat(), [](chat::ChatPanel& p, vorn::Context<chat::ChatPanel>&) { ChatPanelTestView::of(p).answering.reset(); });
}

TEST_F(SidePanelTest, TheOutlineStaysWithItsProjectAndFollowsTheOpenPage)
{
    go_to("project-salt-road", "page-salt-road-1");
    act(&Workspace::toggle_outline);
    auto const outline = kept();
    ASSERT_TRUE(outline);
    // Holds the outline entity found at the start instead of asking `kept` again, so the later
    // checks show that this same outline is told of the new page. The pair is the page id and its
    // word count.
    auto const followed = [&] { return cx->read_entity(*outline, [](outline::Outline const& o, vorn::App&) { return outline::OutlineTestView::of(o).open_page; }); };
    ASSERT_TRUE(followed());
    EXPECT_EQ(followed()->first, "page-salt-road-1");
    ASSERT_TRUE(run_until([&] { return !caret_scenes().empty(); })) << "the scenes read reach the continuation";
    EXPECT_GT(followed()->second, 0u) << "the live word count";

    // Right after the next page opens its editor has not loaded: the outline is told no page.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.navigate(Place::Page{"project-salt-road", "page-salt-road-2"}, window, c);
    });
    // Whether the editor is ready right after `navigate` is not fixed, so the check for no page
    // applies only when it is not. Testing it unconditionally would depend on timing.
    auto const loaded = read([](Workspace const& w, vorn::App& app) { return app.read_entity(*w.open_view()).draft() != nullptr; });
    if (!loaded) {
        EXPECT_FALSE(followed()) << "an editor not loaded is no open page";
    }
    // The optional is empty while the editor loads, so it is tested before its id is read.
    ASSERT_TRUE(run_until([&] { return followed() && followed()->first == "page-salt-road-2"; }));
    EXPECT_EQ(kind(), SidePanel::Outline) << "another page of the project keeps the outline shown";
    EXPECT_EQ(kept()->entity_id(), outline->entity_id());

    // A page of another project closes the panel and drops the outline and its scenes.
    go_to("project-long-winter", "page-long-winter-draft");
    EXPECT_EQ(kind(), SidePanel::None);
    // The test's own `outline` handle still keeps the entity alive here; what is checked is that
    // the workspace no longer keeps it.
    EXPECT_FALSE(kept());
    EXPECT_TRUE(caret_scenes().empty());
}

TEST_F(SidePanelTest, TheLibraryAndMinimalModeClosePanels)
{
    struct Case {
        std::string_view name;
        void (Workspace::*toggle)(vorn::Window&, vorn::Context<Workspace>&);
        bool to_library;
        // Separates hiding from dropping: minimal mode hides the outline but keeps it for the
        // project, while leaving for the library gives it up. The chat row expects false because
        // no outline was ever opened by then.
        bool outline_kept;
    };
    Case const cases[] = {
        {"minimal mode closes the chat", &Workspace::toggle_chat, false, false},
        {"minimal mode closes the outline, which stays kept", &Workspace::toggle_outline, false, true},
        {"the library closes the outline and drops it", &Workspace::toggle_outline, true, false},
    };
    for (auto const& c : cases) {
        go_to("project-salt-road", "page-salt-road-1");
        act(c.toggle);
        ASSERT_NE(kind(), SidePanel::None) << c.name;
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) {
            if (c.to_library) {
                w.navigate(Place::Library{}, window, cx);
            } else {
                w.toggle_minimal_mode(window, cx);
            }
        });
        cx->run_until_parked();
        EXPECT_EQ(kind(), SidePanel::None) << c.name;
        EXPECT_EQ(kept().has_value(), c.outline_kept) << c.name;
        // Minimal mode is a toggle and the rows share one workspace. Without this, row two would
        // start in minimal mode and its own toggle would leave the mode instead of entering it.
        // The test of the flag is for the library row, which never enters it.
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) {
            if (w.minimal_mode) {
                w.toggle_minimal_mode(window, cx);
            }
        });
    }
}

TEST_F(SidePanelTest, AnAskCarriedToTheChatOpensItsSessionBesideThePage)
{
    go_to("project-salt-road", "page-salt-road-1");
    service->clear_records();
    // The title is three spaces and the messages are empty. The body expected below has an empty
    // title and no `messages` key, so the blank title is trimmed and an empty list is left out
    // instead of being sent as `[]`.
    continue_in_chat({.project_id = "project-salt-road", .title = "   ", .messages = {}, .card = {}});
    ASSERT_TRUE(run_until([&] { return kind() == SidePanel::Chat; }));
    auto const created = service->requests_to("POST", sessions_path);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created.front().body, R"({"project_id":"project-salt-road","title":""})") << "no messages without seeds";
}

TEST_F(SidePanelTest, AnAskTheServiceDoesNotStartLeavesTheChatAsItWas)
{
    go_to("project-salt-road", "page-salt-road-1");
    struct Case {
        std::string_view name;
        // Three ways to fail at different depths: a refusal with a status, no answer at all, and a
        // 201 whose JSON breaks off after the key. The last shows that a success status alone must
        // not open the chat.
        standin::Script script;
    };
    Case const cases[] = {
        {"a 503", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Try again later."))},
        {"a dropped connection", standin::Script::drop()},
        {"an unreadable answer", standin::Script::respond(standin::Reply::json(201, R"({"id":)"))},
    };
    for (auto const& c : cases) {
        service->script("POST", std::string(sessions_path), c.script);
        // Taken afresh in each row because the warnings of earlier rows stay in the capture.
        std::size_t const before = unstarted_asks();
        continue_in_chat({.project_id = "project-salt-road", .title = "Why?", .messages = {{api::chat_sessions::SeedRole::user, "Why?"}}, .card = {}});
        // With no panel to wait for, the warning is the sign that the attempt is over. Checking
        // the kind earlier would pass simply because nothing had happened yet.
        ASSERT_TRUE(run_until([&] { return unstarted_asks() == before + 1; })) << c.name;
        EXPECT_EQ(kind(), SidePanel::None) << c.name << ": the chat is untouched";
        // No workspace event goes out: a failed start is not treated as the end of the session,
        // unlike the ended sign-in in the next test.
        EXPECT_TRUE(sent().empty()) << c.name;
    }
}

TEST_F(EndedSignInTest, AnAskCarriedOnOnceTheSignInEndedEndsTheSession)
{
    go_to("project-salt-road", "page-salt-road-1");
    cx->run_until_parked();
    {
        auto lock = service->lock();
        // Emptied only after the page is open, since the requests that load it each need a
        // renewal. The block releases the service's lock before the test goes on.
        area().refresh_tokens.clear();
    }
    service->clear_records();
    std::size_t const before = unstarted_asks();
    continue_in_chat({.project_id = "project-salt-road", .title = "Why?", .messages = {}, .card = {}});
    ASSERT_TRUE(run_until([&] { return unstarted_asks() == before + 1; }));
    // Awaited separately from the warning, so the test does not depend on both arriving in the
    // same turn.
    ASSERT_TRUE(run_until([&] { return !sent().empty(); }));
    EXPECT_EQ(sent(), std::vector<WorkspaceEvent>{WorkspaceEvent::SessionEnded});
    EXPECT_EQ(kind(), SidePanel::None);
    // The records were cleared just before the request, so an empty list means the renewal failed
    // first and the POST was never sent.
    EXPECT_TRUE(service->requests_to("POST", sessions_path).empty()) << "no session is asked for without a token";
}

TEST(CaretScenes, AScenesOwnNumberOrdersItElseItsPlace)
{
    using outline::scenes::Local;
    using outline::scenes::OutlineScene;
    // Varies only the number and the page; the other fields are fixed so that the loop can check
    // the characters against one value.
    auto scene = [](std::string title, std::optional<std::uint32_t> number, std::optional<std::uint32_t> page) {
        OutlineScene made{.title = std::move(title), .summary = "s", .characters = {"Mara"}, .key = Local{1}};
        made.position = number;
        made.page_number = page;
        return made;
    };
    // Each scene covers one case. "a" and "c" have no number and take their index, 0 and 2; "b" at
    // index 1 keeps its 7; "d" at index 3 keeps its 0, which shows that zero counts as a number
    // and not as a missing one. Orders may therefore repeat, as for "a" and "d", and the list
    // itself is not re-sorted.
    std::vector<OutlineScene> const scenes{scene("a", std::nullopt, 1), scene("b", 7, 1), scene("c", std::nullopt, std::nullopt), scene("d", 0, 2)};
    auto const made = side_panel::caret_scenes(scenes);
    // Fatal on purpose: the loop below indexes `expected`, which has four entries, by the size of
    // `made`.
    ASSERT_EQ(made.size(), 4u);
    struct Expected {
        std::string_view title;
        std::uint32_t order;
        std::optional<std::uint32_t> page;
    };
    Expected const expected[] = {{"a", 0, 1}, {"b", 7, 1}, {"c", 2, std::nullopt}, {"d", 0, 2}};
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].title, expected[i].title);
        EXPECT_EQ(made[i].order, expected[i].order) << made[i].title;
        EXPECT_EQ(made[i].page_number, expected[i].page) << made[i].title;
        EXPECT_EQ(made[i].characters, std::vector<std::string>{"Mara"});
    }
}

}  // namespace
}  // namespace workspace::testing
