// The sessions menu over a panel against the stand-in: the keys, the rename in place with its
// trimming and its two ways to end, and the actions menu with its guard and its bounds counted
// as the menu's own.

#include <gtest/gtest.h>

#include "vorn/app/dismiss_event.h"
#include "vorn/input/action_registry.h"
#include "workspace/chat/sessions_menu/sessions_menu.h"
#include "workspace/chat/tests/panel_fixture.h"

namespace workspace::chat::sessions_menu {
namespace {

using namespace std::chrono_literals;
using panel_testing::sessions_path;

// Draws a sessions menu over the fixture's panel and counts how often the menu asks to be closed.
// The tests drive it by keys or by calling its methods through on_menu, then read the state of the
// menu and of the panel and the requests the service recorded.
class SessionsMenuTest : public panel_testing::ChatPanelTest {
protected:
    void SetUp() override
    {
        ChatPanelTest::SetUp();
        // An untitled session of the project, first in the list.
        update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>&) {
            // Put at the front so that its row is known: row 0 of the menu is the new chat and row
            // 1 this session.
            ChatPanelTestView::of(p).sessions.insert(ChatPanelTestView::of(p).sessions.begin(), api::chat_sessions::ChatSession{"chat-untitled", "project-salt-road", "", false, {}, {}});
            // The open session is a copy of the listed record, so a rename has to reach both. The
            // search runs after the insert, which may move the vector's elements.
            ChatPanelTestView::of(p).session = *std::ranges::find(ChatPanelTestView::of(p).sessions, std::string("chat-salt-road-1"), &api::chat_sessions::ChatSession::id);
            return 0;
        });
        // The menu gets a downgraded handle to the panel, so it does not keep the panel alive.
        menu = with_window([&](vorn::Window&, vorn::App& app) {
            return app.new_entity<SessionsMenu>([&](vorn::Context<SessionsMenu>& c) { return SessionsMenu(panel->downgrade(), c); });
        });
        // The subscription lasts as long as the handle kept in dismissed. The callback captures
        // this, so it has to end before the fixture does.
        dismissed = cx->update([&](vorn::App& app) {
            return app.subscribe<vorn::DismissEvent>(*menu, [this](auto, vorn::DismissEvent const&, vorn::App&) { ++closes; });
        });
        // Dereferences menu on every draw, so a test that resets menu must first install a build
        // without it.
        build = [this](vorn::Window&, vorn::App&) {
            return vorn::into_any_element(vorn::div().size_full().child(vorn::AnyView(*panel)).child(vorn::AnyView(*menu)));
        };
        focus(shown().focus_handle());
    }
    // The subscription and the menu go before the base class tears down what they live in. As
    // members they would otherwise last until the fixture is destroyed, which is after TearDown.
    void TearDown() override
    {
        dismissed.reset();
        menu.reset();
        ChatPanelTest::TearDown();
    }
    // Reads the menu anew on each call. A test calls it again after an update instead of holding
    // on to the reference.
    SessionsMenu const& shown() { return cx->update([&](vorn::App& app) -> SessionsMenu const& { return app.read_entity(*menu); }); }
    // Runs f inside an update of the menu and draws afterwards, so checks and key presses that
    // follow meet the new state on screen.
    template <typename F>
    void on_menu(F f)
    {
        with_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*menu, [&](SessionsMenu& m, vorn::Context<SessionsMenu>& c) { f(m, window, c); });
        });
        draw();
    }
    // Waits for the panel's session request and its rename to finish, then draws. A failed ASSERT
    // here leaves this helper, not the test that called it.
    void settle()
    {
        ASSERT_TRUE(run_until([&] { return !ChatPanelTestView::of(read()).session_task && !ChatPanelTestView::of(read()).rename_task; }));
        draw();
    }
    std::vector<standin::RecordedRequest> renames(std::string_view id)
    {
        return service->requests_to("PATCH", fmt::format("{}/{}", sessions_path, id));
    }
    // The menu must be renaming: the optional is dereferenced without a check, so tests assert
    // renaming first.
    std::string field_text()
    {
        auto field = shown().renaming->field;
        return cx->update([&](vorn::App& app) { return std::string(app.read_entity(field).content.text.view()); });
    }

    std::optional<vorn::Entity<SessionsMenu>> menu;
    std::optional<vorn::Subscription> dismissed;
    int closes = 0;
};

TEST_F(SessionsMenuTest, ArrowsWrapOverTheNewChatRowAndTheListedSessions)
{
    // The extra row is the new chat above the sessions. With three sessions listed there would be
    // 4 rows, and Up from nothing would select row 3.
    std::size_t const rows = read().listed_sessions().size() + 1;
    struct Case {
        std::vector<std::string_view> keys;
        std::size_t selected;
    };
    Case const cases[] = {
        {{"down"}, 0},
        {{"up"}, rows - 1},
        {{"up", "down"}, 0},
        {{"down", "up"}, rows - 1},
        {{"down", "down"}, 1},
    };
    for (Case const& c : cases) {
        // Each case starts with nothing selected. Without the reset the next one would go on from
        // the row the last case left.
        on_menu([](SessionsMenu& m, vorn::Window&, vorn::Context<SessionsMenu>&) { m.selected.reset(); });
        for (auto key : c.keys) {
            this->key(key);
        }
        EXPECT_EQ(shown().selected, c.selected) << c.keys.size() << " keys from " << c.keys.front();
    }
    on_menu([](SessionsMenu& m, vorn::Window&, vorn::Context<SessionsMenu>&) { m.selected.reset(); });
    key("enter");
    EXPECT_EQ(closes, 0) << "Enter with nothing selected does nothing";
}

TEST_F(SessionsMenuTest, EnterOnTheNewChatRowMakesOneChatAndCloses)
{
    // Forgets the requests made during set-up, so the POST counted below can only come from this
    // test.
    service->clear_records();
    key("down");
    key("enter");
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(service->requests_to("POST", std::string(sessions_path)).size(), 1u);
    EXPECT_EQ(focused(), ChatPanelTestView::of(read()).focus_handle.id()) << "focus goes back to the panel";
}

TEST_F(SessionsMenuTest, F2RenamesTheSelectedSessionWithItsTitleTrimmed)
{
    // Selects row 0, the new chat, which has no title to rename.
    key("down");
    key("f2");
    EXPECT_FALSE(shown().renaming) << "F2 on the new-chat row does nothing";
    key("down");
    key("f2");
    ASSERT_TRUE(shown().renaming);
    EXPECT_EQ(shown().renaming->id, "chat-untitled");
    // The stored title is empty, so the field opens with the name the menu shows for it.
    EXPECT_EQ(field_text(), "Untitled");
    key("down");
    EXPECT_EQ(shown().selected, 1u) << "arrows do nothing while renaming";
    key("escape");
    EXPECT_FALSE(shown().renaming);
    EXPECT_EQ(closes, 0) << "Escape in the field keeps the menu";
    EXPECT_EQ(focused(), shown().focus_handle().id());

    struct Case {
        std::string_view id;
        std::string_view typed;
        // The title the service should receive, or nullopt when Enter should send no request at
        // all.
        std::optional<std::string> sent;
    };
    // The order matters. " Lantern magic " trims to the title the session still has, so nothing is
    // sent, and the last case then changes that title. An untitled session keeps its empty title
    // both when its shown name is entered unchanged and when the entry is blank.
    Case const cases[] = {
        {"chat-untitled", "Untitled", std::nullopt},
        {"chat-untitled", "   ", std::nullopt},
        {"chat-salt-road-1", " Lantern magic ", std::nullopt},
        {"chat-salt-road-1", "  Harbour notes ", "Harbour notes"},
    };
    for (Case const& c : cases) {
        service->clear_records();
        on_menu([&](SessionsMenu& m, vorn::Window& w, vorn::Context<SessionsMenu>& cx) { m.start_rename(std::string(c.id), w, cx); });
        // The typed text takes the place of the title the field opened with: the last case sends
        // "Harbour notes" with nothing of "Lantern magic" in it.
        type(c.typed);
        key("enter");
        settle();
        EXPECT_FALSE(shown().renaming);
        auto const sent = renames(c.id);
        // Stops the test before sent[0] is read if no request was recorded. A count of 2 would
        // mean that Enter and the blur had both committed.
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.typed;
        if (c.sent) {
            EXPECT_EQ(nlohmann::json::parse(sent[0].body), (nlohmann::json{{"title", *c.sent}}));
        }
    }
    EXPECT_EQ(read().title(), "Harbour notes") << "Enter and the blur it causes rename once, and the panel shows it";
}

TEST_F(SessionsMenuTest, ARenameIsCommittedWhenFocusLeavesAndDroppedWithTheMenu)
{
    on_menu([](SessionsMenu& m, vorn::Window& w, vorn::Context<SessionsMenu>& cx) { m.start_rename("chat-salt-road-1", w, cx); });
    type("Harbour notes");
    // Nothing presses Enter here. Opening the actions takes the focus away, and the blur alone
    // commits the title.
    on_menu([](SessionsMenu& m, vorn::Window& w, vorn::Context<SessionsMenu>& cx) { m.open_actions("chat-salt-road-2", "Tightening", w, cx); });
    settle();
    EXPECT_EQ(renames("chat-salt-road-1").size(), 1u) << "another session's actions menu took focus from the field";
    EXPECT_TRUE(shown().actions);

    service->clear_records();
    on_menu([](SessionsMenu& m, vorn::Window& w, vorn::Context<SessionsMenu>& cx) { m.start_rename("chat-salt-road-2", w, cx); });
    type("Lost title");
    // Has to come before menu is reset, because the build from SetUp dereferences menu and the
    // next draw would run it.
    build = [this](vorn::Window&, vorn::App&) { return vorn::into_any_element(vorn::div().size_full().child(vorn::AnyView(*panel))); };
    dismissed.reset();
    menu.reset();
    // Moves the focus after the menu is gone, so no field is left to turn the blur into a rename.
    focus(ChatPanelTestView::of(read()).focus_handle);
    settle();
    EXPECT_TRUE(renames("chat-salt-road-2").empty()) << "the menu went before the field's blur was told";
}

TEST_F(SessionsMenuTest, TheActionsMenuRenamesAndItsOwnPressOutsideDoesNotReopenIt)
{
    on_menu([](SessionsMenu& m, vorn::Window& w, vorn::Context<SessionsMenu>& cx) { m.open_actions("chat-salt-road-1", "Lantern magic", w, cx); });
    draw();
    // The bounds exist once the actions menu has been drawn. The press below uses their centre, a
    // point that belongs to the actions menu even where that reaches past the sessions menu.
    auto const inside = shown().anchors().get("chat-session-actions");
    ASSERT_TRUE(inside) << "the actions menu is drawn beside its button";
    on_menu([&](SessionsMenu& m, vorn::Window& w, vorn::Context<SessionsMenu>& cx) {
        m.pressed_outside(vorn::MouseDownEvent{vorn::MouseButton::left(), inside->center(), {}}, w, cx);
    });
    EXPECT_EQ(closes, 0) << "a press in the actions menu is a press inside";

    // Its press outside landed on its own button: the click that follows does not reopen it.
    on_menu([&](SessionsMenu& m, vorn::Window& w, vorn::Context<SessionsMenu>& cx) {
        // Sets up by hand what a press outside leaves behind: the session whose actions closed and
        // the moment it happened. The open that follows at once is then taken for the second half
        // of the same click.
        m.actions_closed = std::pair(std::string("chat-salt-road-1"), cx->background_executor().now());
        m.actions.reset();
        m.open_actions("chat-salt-road-1", "Lantern magic", w, cx);
    });
    EXPECT_FALSE(shown().actions);
    EXPECT_FALSE(shown().actions_closed) << "taken out by the click";
    on_menu([&](SessionsMenu& m, vorn::Window& w, vorn::Context<SessionsMenu>& cx) {
        // The record names another session, so its time does not matter and the actions for this
        // one open.
        m.actions_closed = std::pair(std::string("chat-salt-road-2"), cx->background_executor().now());
        m.open_actions("chat-salt-road-1", "Lantern magic", w, cx);
    });
    ASSERT_TRUE(shown().actions) << "another session's press outside does not hold this one";

    // A copy of the handle, since choosing an entry clears the optional it was read from.
    auto actions = shown().actions->menu;
    with_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(actions, [&](ui::context_menu::ContextMenu& m, vorn::Context<ui::context_menu::ContextMenu>& c) { m.choose(0, window, c); });
    });
    draw();
    draw();
    EXPECT_FALSE(shown().actions) << "choosing Rename closes the actions menu";
    ASSERT_TRUE(shown().renaming);
    EXPECT_EQ(shown().renaming->id, "chat-salt-road-1");
    EXPECT_EQ(field_text(), "Lantern magic");
}

TEST(RenameChatSessionAction, IsMadeOnlyInCode)
{
    // Registers the actions first, so that the registry built next knows the name and the error is
    // about JSON, not about an unknown action.
    register_actions();
    auto built = vorn::ActionRegistry::build_default().build_action("workspace::RenameChatSession", R"({"id": "a"})");
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().message(), "workspace::RenameChatSession cannot be built from JSON");
    // Two actions are equal when their session ids are.
    EXPECT_EQ(RenameChatSession("a"), RenameChatSession("a"));
    EXPECT_NE(RenameChatSession("a"), RenameChatSession("b"));
}

}  // namespace
}  // namespace workspace::chat::sessions_menu
