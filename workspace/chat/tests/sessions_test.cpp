// The panel's sessions against the stand-in: the list and its parked opens, opens replacing one
// another, a new chat and its composer text, renames, a stored conversation rebuilt, the prompts
// parked for a session, and the open session's files.

#include <gtest/gtest.h>

#include "ui/focus.h"
#include "util/json.h"
#include "workspace/chat/sessions/opened.h"
#include "workspace/chat/tests/panel_fixture.h"

namespace workspace::chat {
namespace {

using namespace std::chrono_literals;
using panel_testing::sessions_path;
using Json = nlohmann::json;

// Joins the id as it is, without escaping. A test whose id holds a slash passes the escaped form,
// such as "chat%2Fslash".
std::string path_of(std::string_view session) { return fmt::format("{}/{}", sessions_path, session); }

class SessionsTest : public panel_testing::ChatPanelTest {
protected:
    // Takes a callable with or without the window and picks the matching call at compile time, so
    // a test that needs no window can leave it out.
    template <typename F>
    void act(F f)
    {
        update([&](ChatPanel& p, vorn::Window& window, vorn::Context<ChatPanel>& c) {
            if constexpr (std::is_invocable_v<F, ChatPanel&, vorn::Window&, vorn::Context<ChatPanel>&>) {
                f(p, window, c);
            } else {
                f(p, c);
            }
            return 0;
        });
    }
    // Waits until the session request, the rename, the file listing and the dialog's read have all
    // ended, then draws. Work the panel tracks in some other task is not waited for, so a new kind
    // of request needs its own condition here.
    void settle()
    {
        ASSERT_TRUE(run_until([&] {
            ChatPanel const& p = read();
            // Goes from the dialog to its chosen file to that file's read. Either of the first two
            // may be missing, and then nothing is being read.
            bool const reading = ChatPanelTestView::of(p).files.dialog && ChatPanelTestView::of(p).files.dialog->selected && ChatPanelTestView::of(p).files.dialog->selected->read_task;
            return !ChatPanelTestView::of(p).session_task && !ChatPanelTestView::of(p).rename_task && !ChatPanelTestView::of(p).files.listing_task && !reading;
        }));
        draw();
    }
    void open_session(std::string id, std::optional<std::string> message = std::nullopt)
    {
        act([&](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.open_session(id, message, c); });
    }
    // Picks out the requests that opened a session, in the order they came. The list itself has no
    // slash after the path and drops out there, and file listings and file reads drop out by their
    // "/files" part.
    std::vector<std::string> opened_ids()
    {
        std::vector<std::string> ids;
        for (auto const& request : service->requests()) {
            if (request.method == "GET" && request.path.starts_with(std::string(sessions_path) + "/") && !request.path.ends_with("/files") &&
                request.path.find("/files/") == std::string::npos) {
                // Skips the path and the slash after it, which leaves the id as it was sent.
                ids.push_back(request.path.substr(sessions_path.size() + 1));
            }
        }
        return ids;
    }
    // A stored session as the service would send it, untitled and not archived. The id is the part
    // the tests vary.
    static Json session_json(std::string_view id)
    {
        return Json{{"id", id}, {"project_id", "project-salt-road"}, {"title", ""}, {"archived", false},
                    {"created_at", "2025-03-14T10:00:00Z"}, {"updated_at", "2025-03-14T10:00:00Z"}};
    }
    std::string composer_text()
    {
        return cx->update([&](vorn::App& app) { return app.read_entity(ChatPanelTestView::of(app.read_entity(*panel)).composer).trimmed_text(app); });
    }
    // Keys go to whatever holds the focus, so the draft inside the composer is focused first. The
    // focus stays there, and a test can go on typing with type alone.
    void type_in_composer(std::string_view text)
    {
        auto draft = cx->update([&](vorn::App& app) { return app.read_entity(ChatPanelTestView::of(app.read_entity(*panel)).composer).draft; });
        focus(cx->update([&](vorn::App& app) { return app.read_entity(draft).focus_handle; }));
        type(text);
    }
};

TEST_F(SessionsTest, TheListIsAskedForInOrderAndItsSessionsOpenWithTheirStoredAnswers)
{
    // Nothing has been asked for yet in this test, so the one request is the list made when the
    // fixture built the panel.
    auto const listed = service->requests_to("GET", std::string(sessions_path));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].query, "project_id=project-salt-road&limit=50");
    EXPECT_FALSE(ChatPanelTestView::of(read()).loading_sessions);
    EXPECT_EQ(ChatPanelTestView::of(read()).sessions.front().id, "chat-salt-road-2") << "the service's order, newest change first";

    open_session("chat-salt-road-2", "message-8");
    settle();
    // The message to bring into view goes along with the request, which also asks for up to 200
    // messages.
    EXPECT_EQ(service->requests_to("GET", path_of("chat-salt-road-2")).back().query, "limit=200&message_id=message-8");
    ChatPanel const& p = read();
    ASSERT_TRUE(ChatPanelTestView::of(p).session);
    EXPECT_EQ(p.title(), "Tightening the harbour");
    std::vector<std::optional<std::string>> ids;
    for (Message const& message : ChatPanelTestView::of(p).messages) {
        ids.push_back(message.id);
    }
    EXPECT_EQ(ids.front(), "message-5") << "the system message is left out";
    // The result of find is dereferenced at once, so the stored conversation has to contain
    // message-7.
    auto const& event = *std::ranges::find(ChatPanelTestView::of(p).messages, std::optional<std::string>("message-7"), &Message::id);
    EXPECT_TRUE(event.from_writer);
    EXPECT_TRUE(event.client_event) << "a writer's message keeps its client event";
    // message-8 is the third drawn message: the client event's record is not counted.
    EXPECT_EQ(ChatPanelTestView::of(p).follow, ScrollFollow(follow::Reveal{2}));
    EXPECT_TRUE(std::holds_alternative<files::listing::Unavailable>(ChatPanelTestView::of(p).files.listing)) << "this chat saved no files";

    // The same session is opened again, now at the client event's message, so the follow state
    // checked next comes from this open and not from the Reveal before it.
    open_session("chat-salt-road-2", "message-7");
    settle();
    EXPECT_EQ(ChatPanelTestView::of(read()).follow, ScrollFollow(follow::Follow{})) << "a client event's record is never brought into view";
}

TEST_F(SessionsTest, TheTitleOpensTheSessionsMenuAndAChoiceClosesIt)
{
    act([](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) { p.open_sessions(w, c); });
    ASSERT_TRUE(ChatPanelTestView::of(read()).title_menu.open);
    // With nothing selected, Up wraps to the last row, so Enter opens the last session and does
    // not start a new chat.
    key("up");
    key("enter");
    settle();
    EXPECT_FALSE(ChatPanelTestView::of(read()).title_menu.open) << "choosing a session closes the menu";
    EXPECT_EQ(ChatPanelTestView::of(read()).session->id, read().listed_sessions().back().id) << "Up from nothing chose the last session";
    EXPECT_EQ(focused(), ChatPanelTestView::of(read()).focus_handle.id());
}

// The picker is reached and pressed by keys; whether the menu is left by Escape or by a choice, the
// focus is back on the picker, where a reader was, not on the panel as a whole.
TEST_F(SessionsTest, TheSessionsMenuGivesTheFocusBackToThePickerItWasOpenedFrom)
{
    // Adds the window's focus navigation around the panel. The test relies on it for Tab to move
    // from one tab stop to the next.
    build = [this](vorn::Window&, vorn::App&) {
        return vorn::into_any_element(ui::focus_navigation(vorn::div().size_full().child(vorn::AnyView(*panel))));
    };
    draw();
    // The panel's own focus, kept so that the picker can be told apart from it: falling back to
    // the panel as a whole would not count as giving the focus back.
    vorn::FocusId const whole = ChatPanelTestView::of(read()).focus_handle.id();
    focus(ChatPanelTestView::of(read()).focus_handle);
    // The panel's first tab stop is the picker at the head of its header.
    key("tab");
    std::optional<vorn::FocusId> const picker = focused();
    ASSERT_TRUE(picker);
    ASSERT_NE(picker, whole);
    // The first way leaves by Escape. In the second, Down selects the new-chat row and Enter
    // chooses it, so the menu closes through a choice that also sends a request.
    for (std::vector<char const*> const& presses : {std::vector{"escape"}, std::vector{"down", "enter"}}) {
        // Works in the second round because the first gave the focus back to the picker, so the
        // order of these two ways carries part of the test.
        key("enter");
        ASSERT_TRUE(ChatPanelTestView::of(read()).title_menu.open) << "Return on the picker opens the menu";
        EXPECT_NE(focused(), picker) << "the menu takes the focus";
        for (char const* press : presses) {
            key(press);
        }
        // Escape starts no request, but the chosen new chat does, and the focus is checked once
        // that has been applied.
        settle();
        EXPECT_FALSE(ChatPanelTestView::of(read()).title_menu.open) << presses.back() << " closes the menu";
        EXPECT_EQ(focused(), picker) << "after " << presses.back() << " the focus is back on the picker";
    }
}

TEST(RebuiltMessages, RatingKeysRefusalsAndRoles)
{
    using api::chat_sessions::ChatRole;
    // Turns a JSON value into message metadata through the same reader the service's replies go
    // through. value() makes a case with unreadable metadata fail loudly.
    auto meta = [](Json const& value) {
        // The parsed document reads from the text it was given.
        std::string const text = value.dump();
        auto const document = util::json::parse(text).value();
        return api::chat_meta::MessageMeta::read(document.root()).value();
    };
    // shown says whether the stored message becomes a message in the transcript at all. The two
    // fields after it are compared only when it does.
    struct Case {
        std::string_view what;
        ChatRole role;
        std::optional<Json> meta;
        bool shown;
        std::optional<std::string> result_id;
        bool refusal;
    };
    // An operation id alone does not make a message one that can be rated. "op-1" is kept for a
    // plain answer, while the refusal, the changes that could not apply and the writer's message
    // carry ids too and end up with no result_id.
    Case const cases[] = {
        {"a system message", ChatRole::system, std::nullopt, false, std::nullopt, false},
        {"an answer", ChatRole::assistant, Json{{"ai_operation_id", "op-1"}}, true, "op-1", false},
        {"a refusal", ChatRole::assistant, Json{{"ai_operation_id", "op-2"}, {"refusal", true}}, true, std::nullopt, true},
        {"changes that could not apply", ChatRole::assistant, Json{{"ai_operation_id", "op-3"}, {"cannot_apply", Json{{"reason", "gone"}}}},
         true, std::nullopt, false},
        {"an answer without metadata", ChatRole::assistant, std::nullopt, true, std::nullopt, false},
        {"the writer's message is never rated", ChatRole::user, Json{{"ai_operation_id", "op-4"}}, true, std::nullopt, false},
    };
    for (Case const& c : cases) {
        api::chat_sessions::ChatMessage stored{"m", c.role, "Text", std::nullopt, {}};
        if (c.meta) {
            stored.meta_json = meta(*c.meta);
        }
        auto shown = sessions::rebuilt(stored);
        // An assertion, not an expectation, so a wrong answer names its case and stops before
        // shown is read as if it held a message.
        ASSERT_EQ(shown.has_value(), c.shown) << c.what;
        if (shown) {
            EXPECT_EQ(shown->result_id, c.result_id) << c.what;
            EXPECT_EQ(shown->refusal, c.refusal) << c.what;
            EXPECT_EQ(shown->from_writer, c.role == ChatRole::user) << c.what;
        }
    }
}

TEST_F(SessionsTest, OpensParkedWhileTheListLoadsRunWhenItReturnsEvenFailed)
{
    // Both outcomes run through the same steps: a parked open waits for the list to end, not for
    // it to succeed.
    for (bool fails : {false, true}) {
        service->clear_records();
        auto reply = fails ? standin::Reply::refusal(503, "unavailable", "Later.") : standin::Reply::json(200, "[]");
        // The 300 ms keep the list on its way while the two opens are parked. An instant reply
        // could end it first, and both would then run at once.
        service->script("GET", std::string(sessions_path), standin::Script::respond(std::move(reply), 300ms));
        // The script is in place before the new panel is built, since building it is what asks for
        // the list.
        build_panel(connect());
        act([](ChatPanel& p, vorn::Context<ChatPanel>& c) {
            p.open_when_listed("chat-salt-road-1", std::nullopt, c);
            // Parking a second open replaces the first, so chat-salt-road-1 is never asked for.
            p.open_when_listed("chat-salt-road-2", std::nullopt, c);
        });
        EXPECT_TRUE(ChatPanelTestView::of(read()).loading_sessions);
        settle();
        EXPECT_EQ(opened_ids(), std::vector<std::string>{"chat-salt-road-2"}) << "only the last parked open, list failed: " << fails;
        ASSERT_TRUE(ChatPanelTestView::of(read()).session);
        EXPECT_EQ(ChatPanelTestView::of(read()).session->id, "chat-salt-road-2");
        EXPECT_EQ(ChatPanelTestView::of(read()).problem.has_value(), false) << "the open's success clears the list's problem";
    }
}

TEST_F(SessionsTest, AnOpenThatReplacesTheListListsAgainAfterwards)
{
    service->clear_records();
    service->script("GET", std::string(sessions_path), standin::Script::respond(standin::Reply::json(200, "[]"), 300ms));
    build_panel(connect());
    // The list must be on its way for its scripted answer to be its own: an open replacing it
    // before it left would leave that answer to the list made again afterwards.
    ASSERT_TRUE(run_until([&] { return !service->requests_to("GET", sessions_path).empty(); }));
    // Delayed as well, so the check that the list is no longer loading is made while the open is
    // still under way.
    service->script("GET", path_of("chat-salt-road-1"), standin::Script::respond(standin::Reply::json(200, R"({"session":{"id":"chat-salt-road-1","project_id":"project-salt-road","title":"Lantern magic","archived":false,"created_at":"2025-03-12T19:00:00Z","updated_at":"2025-03-12T19:00:00Z"},"messages":[]})"), 300ms));
    open_session("chat-salt-road-1");
    EXPECT_FALSE(ChatPanelTestView::of(read()).loading_sessions) << "the open replaced the list";
    settle();
    // The list the open replaced would have answered none; the project has two.
    EXPECT_EQ(ChatPanelTestView::of(read()).sessions.size(), 2u) << "listed again once the open was applied";
    EXPECT_FALSE(ChatPanelTestView::of(read()).loading_sessions);
    EXPECT_EQ(ChatPanelTestView::of(read()).session->id, "chat-salt-road-1");
    // No list is loading any more, so this call has nothing to wait for and goes straight to
    // opening the session.
    act([](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.open_when_listed("chat-salt-road-2", std::nullopt, c); });
    settle();
    EXPECT_EQ(ChatPanelTestView::of(read()).session->id, "chat-salt-road-2") << "a later open from outside runs at once";
}

TEST_F(SessionsTest, AnOpenCancelsTheOneBeforeAndIsRefusedWhileAnAnswerStreams)
{
    // A reply of {} has no session in it. Were it applied after the second open, the panel would
    // show a problem, which makes a late reply visible to this test.
    service->script("GET", path_of("chat-salt-road-1"), standin::Script::respond(standin::Reply::json(200, "{}"), 300ms));
    open_session("chat-salt-road-1");
    EXPECT_EQ(phase(), composer::TurnPhase::Preparing);
    // Sent while the first open is still waiting for its 300 ms, so the second takes over a
    // request in flight and not a finished one.
    open_session("chat-salt-road-2");
    settle();
    EXPECT_EQ(ChatPanelTestView::of(read()).session->id, "chat-salt-road-2");
    EXPECT_FALSE(ChatPanelTestView::of(read()).problem) << "the first open's unreadable reply was never applied";
    EXPECT_EQ(phase(), composer::TurnPhase::Idle);

    // Leaves an answer streaming in the open session, the state in which both calls below have to
    // be refused.
    turn_in_session();
    service->clear_records();
    open_session("chat-salt-road-1");
    act([](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.new_chat(c); });
    settle();
    // No GET for a session was recorded, so the open was turned away before it reached the
    // service, not cancelled afterwards.
    EXPECT_TRUE(opened_ids().empty());
    EXPECT_TRUE(service->requests_to("POST", std::string(sessions_path)).empty()) << "no new chat while an answer streams";
}

TEST_F(SessionsTest, ANewChatKeepsTextTypedMeanwhileAndRefusesWhileAListRuns)
{
    open_session("chat-salt-road-1");
    settle();
    service->script("GET", std::string(sessions_path), standin::Script::respond(standin::Reply::json(200, "[]"), 300ms));
    act([](ChatPanel& p, vorn::Context<ChatPanel>& c) {
        // load and new_chat run in one update, so the list cannot have finished when the new chat
        // is asked for.
        p.load(c);
        p.new_chat(c);
    });
    settle();
    EXPECT_TRUE(service->requests_to("POST", std::string(sessions_path)).empty()) << "a list was running";

    // typed_meanwhile is entered after the new chat is asked for and before the service answers.
    // kept is what the composer should hold once the chat is made.
    struct Case {
        std::string_view typed_meanwhile;
        std::string kept;
    };
    // An untouched "A draft" is cleared when the chat arrives. With " and more" typed during the
    // wait, the whole text stays, the part from before the request included.
    for (Case const& c : {Case{"", ""}, Case{" and more", "A draft and more"}}) {
        type_in_composer("A draft");
        // The delay leaves time to type before the reply, without which the second case would be
        // the same as the first.
        service->script("POST", std::string(sessions_path), standin::Script::respond(standin::Reply::json(201, session_json("chat-made").dump()), 300ms));
        act([](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.new_chat(c); });
        if (!c.typed_meanwhile.empty()) {
            type(c.typed_meanwhile);
        }
        settle();
        EXPECT_EQ(composer_text(), c.kept);
        ChatPanel const& p = read();
        EXPECT_EQ(ChatPanelTestView::of(p).session->id, "chat-made");
        EXPECT_EQ(ChatPanelTestView::of(p).sessions.front().id, "chat-made");
        EXPECT_TRUE(ChatPanelTestView::of(p).messages.empty());
        // back() takes the latest POST, since both rounds make one and the records are not cleared
        // between them.
        EXPECT_EQ(nlohmann::json::parse(service->requests_to("POST", std::string(sessions_path)).back().body),
                  (Json{{"project_id", "project-salt-road"}}));
        act([](ChatPanel& p, vorn::Context<ChatPanel>& c) { (void)ChatPanelTestView::of(p).composer.update(c, [](composer::Composer& box, auto& bc) { box.clear(bc); }); });
    }
}

TEST_F(SessionsTest, RenamesReplaceTheRecordsAndAFailureChangesNothing)
{
    open_session("chat-salt-road-1");
    settle();
    act([](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.rename_session("chat-salt-road-1", "Harbour notes", c); });
    settle();
    auto const patched = service->requests_to("PATCH", path_of("chat-salt-road-1"));
    ASSERT_EQ(patched.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(patched[0].body), (Json{{"title", "Harbour notes"}}));
    EXPECT_EQ(read().title(), "Harbour notes");
    // The list holds its own record of the session, apart from the open one that title() was read
    // from, so both are checked.
    auto const renamed = std::ranges::find(ChatPanelTestView::of(read()).sessions, std::string("chat-salt-road-1"), &api::chat_sessions::ChatSession::id);
    EXPECT_EQ(renamed->title, "Harbour notes");
    // Still two sessions: the record returned by the service took the old one's place and was not
    // added beside it.
    EXPECT_EQ(ChatPanelTestView::of(read()).sessions.size(), 2u);

    // Three ways to fail: the service refuses, the connection drops, or a complete reply cannot be
    // read. In the last, the body {x] is the 3 bytes that Content-Length promises, so the transfer
    // succeeds and the parsing fails.
    for (auto failure : {standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later.")), standin::Script::drop(),
                         standin::Script::raw_bytes("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n{x]")}) {
        service->script("PATCH", path_of("chat-salt-road-1"), std::move(failure));
        act([](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.rename_session("chat-salt-road-1", "Lost", c); });
        settle();
        // The title from the successful rename is still there, so "Lost" is not shown ahead of the
        // service's answer and left behind when it fails.
        EXPECT_EQ(read().title(), "Harbour notes");
        EXPECT_FALSE(ChatPanelTestView::of(read()).problem) << "a failed rename is only logged";
    }
}

TEST_F(SessionsTest, FailedRequestsGiveTheProblemLineAndAnEndedSignInEndsTheSession)
{
    // The same three failures as for a rename, but here the writer asked for something to appear,
    // so each one has to show a problem.
    for (auto failure : {standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later.")), standin::Script::drop(),
                         standin::Script::raw_bytes("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n{x]")}) {
        service->script("GET", path_of("chat-salt-road-1"), std::move(failure));
        open_session("chat-salt-road-1");
        settle();
        EXPECT_TRUE(ChatPanelTestView::of(read()).problem);
        // No session was open before the loop, and a failed open does not set one.
        EXPECT_FALSE(ChatPanelTestView::of(read()).session) << "the transcript and session stay as they were";
    }
    // A new panel whose sign-in has ended. Its own first list is enough to report this, as the
    // test asks for nothing else.
    build_panel(ended_connection());
    settle();
    EXPECT_TRUE(std::ranges::any_of(events, [](ChatPanelEvent const& e) { return std::holds_alternative<events::SessionEnded>(e); }));
}

// Follows send_on_open through its possible ends. The call gives back something to poll: empty
// while the prompt is parked, true once a session has taken it, false when the wait runs out. A
// prompt that is replaced stays empty.
TEST_F(SessionsTest, PendingPrompts)
{
    // Shows a session with no messages directly, as if an open had just been applied, so the first
    // part needs no scripted reply.
    auto shown_empty = [&](std::string id) {
        act([&](ChatPanel& p, vorn::Context<ChatPanel>& c) {
            p.shown_opened(api::chat_sessions::ChatSessionWithMessages{
                               api::chat_sessions::ChatSession{id, "project-salt-road", "", false, {}, {}}, {}},
                           c);
        });
    };
    // Parked first, its session shown later with an empty transcript: sent and taken.
    auto first = cx->update([&](vorn::App& app) {
        return app.update_entity(*panel, [](ChatPanel& p, vorn::Context<ChatPanel>& c) { return p.send_on_open("chat-empty", "Plan page one", c); });
    });
    // The prompt stays parked while another session, or none, is on show.
    EXPECT_FALSE(first.try_take());
    shown_empty("chat-empty");
    EXPECT_EQ(first.try_take(), true);
    ASSERT_EQ(ChatPanelTestView::of(read()).messages.size(), 1u);
    EXPECT_EQ(ChatPanelTestView::of(read()).messages[0].text, "Plan page one");
    EXPECT_EQ(ChatPanelTestView::of(read()).sessions.front().id, "chat-empty") << "a session the panel did not list comes first";

    // Parked for a session the menu then opens: sent once the open is applied.
    finish(false);
    std::string const empty_session = R"({"session":{"id":"chat-opened","project_id":"project-salt-road","title":"","archived":false,)"
                                      R"("created_at":"2025-03-14T10:00:00Z","updated_at":"2025-03-14T10:00:00Z"},"messages":[]})";
    // An empty messages array matters here, because a prompt is sent into an empty transcript
    // only.
    service->script("GET", path_of("chat-opened"), standin::Script::respond(standin::Reply::json(200, empty_session)));
    auto opened = cx->update([&](vorn::App& app) {
        return app.update_entity(*panel, [](ChatPanel& p, vorn::Context<ChatPanel>& c) { return p.send_on_open("chat-opened", "Plan page one", c); });
    });
    open_session("chat-opened");
    settle();
    EXPECT_EQ(opened.try_take(), true);
    ASSERT_EQ(ChatPanelTestView::of(read()).messages.size(), 1u) << "sent through the composer, ready again once the open was applied";
    finish(false);
    // Changes the open session by hand and leaves the transcript alone. The one message of
    // chat-opened now stands under chat-empty, which makes chat-empty a session with messages for
    // the next part.
    act([](ChatPanel& p, vorn::Context<ChatPanel>&) {
        ChatPanelTestView::of(p).session = *std::ranges::find(ChatPanelTestView::of(p).sessions, std::string("chat-empty"), &api::chat_sessions::ChatSession::id);
    });

    // A session with messages takes it without sending.
    finish(false);
    auto second = cx->update([&](vorn::App& app) {
        return app.update_entity(*panel, [](ChatPanel& p, vorn::Context<ChatPanel>& c) { return p.send_on_open("chat-empty", "Again", c); });
    });
    // Taken at once, without an open in between, because the session it names is already on show.
    EXPECT_EQ(second.try_take(), true);
    // Still the one message from before: "Again" was not added.
    EXPECT_EQ(ChatPanelTestView::of(read()).messages.size(), 1u);

    // Replaced: the first waiter hears nothing; the second, never shown, hears false after 20 s.
    auto replaced = cx->update([&](vorn::App& app) {
        return app.update_entity(*panel, [](ChatPanel& p, vorn::Context<ChatPanel>& c) { return p.send_on_open("chat-other", "One", c); });
    });
    auto waiting = cx->update([&](vorn::App& app) {
        return app.update_entity(*panel, [](ChatPanel& p, vorn::Context<ChatPanel>& c) { return p.send_on_open("chat-other", "Two", c); });
    });
    // Stops 1 ms short of the limit. With a wait of 20 s the clock stands at 19.999 s, where the
    // prompt has to be parked still.
    cx->advance_clock(sessions::prompt_wait - 1ms);
    cx->run_until_parked();
    EXPECT_FALSE(waiting.try_take());
    cx->advance_clock(1ms);
    cx->run_until_parked();
    // Tests that there is no answer at all. An optional holding false counts as true here, so a
    // replaced prompt that was told false would fail this line.
    EXPECT_FALSE(replaced.try_take());
    EXPECT_EQ(waiting.try_take(), false);
    EXPECT_FALSE(ChatPanelTestView::of(read()).pending_prompt);
}

TEST_F(SessionsTest, FilesAreListedWithTheSessionAndKeptThroughAFailedRefresh)
{
    open_session("chat-salt-road-1");
    settle();
    // Points into the panel's state, so it is read before the next update can change which
    // alternative the listing holds.
    auto const* listed = std::get_if<files::listing::Listed>(&ChatPanelTestView::of(read()).files.listing);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->entries.size(), 1u);
    EXPECT_EQ(listed->entries[0].path, "research/salt-and-fire.md");

    service->script("GET", path_of("chat-salt-road-1") + "/files", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later.")));
    // Refreshes a listing that is already shown. The entries from the first one are what the
    // failure below has to preserve.
    act([](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.list_files(c); });
    settle();
    auto const* failed = std::get_if<files::listing::Failed>(&ChatPanelTestView::of(read()).files.listing);
    ASSERT_TRUE(failed);
    // Failed keeps the earlier entries in an optional, so a refresh that fails after a success can
    // still show them.
    EXPECT_TRUE(failed->entries) << "the entries on show stay";
    EXPECT_TRUE(files::on_show(ChatPanelTestView::of(read()).files.listing));

    // A session id with "/" is one path segment.
    act([](ChatPanel& p, vorn::Context<ChatPanel>& c) {
        // Showing a session lists its files as well, which is how the request with the escaped id
        // below comes about.
        p.shown_opened({api::chat_sessions::ChatSession{"chat/slash", "project-salt-road", "", false, {}, {}}, {}}, c);
    });
    settle();
    EXPECT_EQ(service->requests_to("GET", path_of("chat%2Fslash") + "/files").size(), 1u);
    EXPECT_TRUE(std::holds_alternative<files::listing::Unavailable>(ChatPanelTestView::of(read()).files.listing)) << "a 404 on the list";

    act([](ChatPanel& p, vorn::Context<ChatPanel>& c) {
        ChatPanelTestView::of(p).session.reset();
        // With no session open there is nothing to ask for: the listing goes back to NotLoaded
        // within this call, so no settle is needed before the check.
        p.list_files(c);
    });
    EXPECT_TRUE(std::holds_alternative<files::listing::NotLoaded>(ChatPanelTestView::of(read()).files.listing));
}

TEST_F(SessionsTest, TheDialogReadsTheChosenFileAndFileChangesRefreshIt)
{
    open_session("chat-salt-road-1");
    settle();
    // Opening the dialog with a file id chooses that file too, so one call leads to a read as well
    // as a dialog.
    act([](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) { p.open_files("file-seed-report", w, c); });
    settle();
    ASSERT_TRUE(ChatPanelTestView::of(read()).files.dialog);
    // Gives null when the state has no file to show, so the assertion below covers a read that
    // failed or is still running.
    auto const* file = files::shown(ChatPanelTestView::of(read()).files.dialog->selected->state);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path, "research/salt-and-fire.md");

    // Choosing the file on show again reads nothing.
    service->clear_records();
    act([](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.choose_file("file-seed-report", c); });
    EXPECT_TRUE(service->requests().empty());

    // A 404 on a read is a failure like any other.
    act([](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.choose_file("no-such", c); });
    settle();
    EXPECT_TRUE(std::holds_alternative<files::file_state::Failed>(ChatPanelTestView::of(read()).files.dialog->selected->state));

    // The failed choice left the dialog on another file. The change events below need
    // file-seed-report on show for one of them to cause a read.
    act([](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.choose_file("file-seed-report", c); });
    settle();
    // Starts an answer in the open session, so the file changes below arrive in the middle of one.
    send("Make a plan");
    ASSERT_TRUE(ChatPanelTestView::of(read()).answering);
    // A file change from the service, with the number of listings and of reads of file-seed-report
    // it should cause.
    struct Case {
        realtime::chat::FileChange change;
        std::size_t lists;
        std::size_t reads;
    };
    // A change in another session does nothing, even with the id of the file on show. One to
    // another file of this session refreshes the list alone, and one to the file on show refreshes
    // the list and reads the file again.
    Case const cases[] = {
        {{"chat-salt-road-2", "file-seed-report"}, 0, 0},
        {{"chat-salt-road-1", "file-other"}, 1, 0},
        {{"chat-salt-road-1", "file-seed-report"}, 1, 1},
    };
    for (Case const& c : cases) {
        // The counts are per case, so the requests of the case before have to be forgotten.
        service->clear_records();
        auto const& change = c.change;
        event(realtime::chat::FileChanged{change});
        if (c.reads) {
            EXPECT_TRUE(files::shown(ChatPanelTestView::of(read()).files.dialog->selected->state)) << "the file stays on show while it is read again";
        }
        settle();
        EXPECT_EQ(service->requests_to("GET", path_of("chat-salt-road-1") + "/files").size(), c.lists) << change.file_id;
        EXPECT_EQ(service->requests_to("GET", path_of("chat-salt-road-1") + "/files/file-seed-report").size(), c.reads) << change.file_id;
    }
}

TEST_F(SessionsTest, ClosingTheDialogCancelsItsReadAndGivesFocusBack)
{
    open_session("chat-salt-road-1");
    settle();
    // Gives the focus a known place before the dialog takes it, so the last focus check has
    // something to return to.
    focus(ChatPanelTestView::of(read()).focus_handle);
    // The late reply is well formed, so if the read were not cancelled it would arrive as a file
    // for a dialog that is gone. The 300 ms keep it on its way while the dialog closes.
    service->script("GET", path_of("chat-salt-road-1") + "/files/file-seed-report",
                    standin::Script::respond(standin::Reply::json(200, R"({"id":"x","path":"late.md","content":"late"})"), 300ms));
    act([](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) { p.open_files("file-seed-report", w, c); });
    EXPECT_NE(focused(), ChatPanelTestView::of(read()).focus_handle.id()) << "focus moves into the dialog";
    // Closes the dialog before its file has arrived. Waiting with settle first would let the read
    // end and leave nothing to cancel.
    act([](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) { p.close_files(w, c); });
    settle();
    EXPECT_FALSE(ChatPanelTestView::of(read()).files.dialog);
    EXPECT_EQ(focused(), ChatPanelTestView::of(read()).focus_handle.id());
    // Closing cancels the file's read but not the listing, which belongs to the session and
    // outlives the dialog.
    EXPECT_TRUE(std::holds_alternative<files::listing::Listed>(ChatPanelTestView::of(read()).files.listing)) << "the listing it started is kept";
}

// The files dialog holds the focus as a modal does, inside a window whose Tab walks its whole tab
// order: Tab and Shift-Tab stay on the dialog's own controls, Escape closes it and the focus goes
// back to the draft it was opened from.
TEST_F(SessionsTest, TheFilesDialogHoldsTabAndEscapeGivesTheFocusBack)
{
    build = [this](vorn::Window&, vorn::App&) {
        return vorn::into_any_element(ui::focus_navigation(vorn::div().size_full().child(vorn::AnyView(*panel))));
    };
    open_session("chat-salt-road-1");
    settle();
    // The draft is focused before the dialog opens, since the dialog returns the focus to where it
    // found it and not to the panel as a whole.
    auto const draft = cx->update([&](vorn::App& app) { return app.read_entity(*panel).draft_focus(app); });
    focus(draft);
    // nullopt opens the dialog with no file chosen, so there is a listing but no read.
    act([](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) { p.open_files(std::nullopt, w, c); });
    settle();
    // The dialog moves the focus from its body to its first tab stop in the frame after the one
    // that first drew it, so this one comes as the platform asks for it, its callbacks first.
    platform->simulate_request_frame();
    cx->run_until_parked();
    ASSERT_TRUE(ChatPanelTestView::of(read()).files.dialog);
    // The session has one file: its row is the dialog's one tab stop, which Tab keeps.
    std::optional<vorn::FocusId> const row = focused();
    ASSERT_TRUE(row);
    EXPECT_NE(row, draft.id()) << "the dialog took the focus";
    // The body is focused first and has an id of its own, so being somewhere in the dialog is not
    // enough to pass.
    EXPECT_NE(row, ChatPanelTestView::of(read()).files.dialog->focus.id()) << "on its first tab stop, not on its body";
    // With one tab stop, going forward or back past it wraps to the same row. Two presses each way
    // show that the second does not leave the dialog either.
    for (char const* press : {"tab", "tab", "shift-tab", "shift-tab"}) {
        key(press);
        EXPECT_EQ(focused(), row) << press << " stays in the dialog";
    }
    // Pressed with the focus on the row, not on the dialog's body, so the key has to reach the
    // dialog from a control inside it.
    key("escape");
    EXPECT_FALSE(ChatPanelTestView::of(read()).files.dialog) << "Escape closes the dialog";
    EXPECT_EQ(focused(), draft.id()) << "the focus goes back to the draft";
}

}  // namespace
}  // namespace workspace::chat
