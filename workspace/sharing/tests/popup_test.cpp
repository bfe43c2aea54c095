// The share popup in a window of the test platform over the stand-in: the texts of each state of
// the link, the view count's wording, the password field kept in step, and the three ways it
// closes, with real keys and presses: Escape abandons a password being typed, while Enter, a click
// elsewhere in the popup and a press outside save it.

#include <chrono>
#include <string>
#include <vector>

#include "ui/pressed_outside.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/input/keystroke.h"
#include "vorn/window_input/window_input.h"
#include "workspace/sharing/popup.h"
#include "workspace/sharing/tests/sharing_fixture.h"

namespace workspace::sharing::popup {
namespace {

using namespace std::chrono_literals;
using standin::Reply;
using standin::Script;
using vorn::px;

// Both kinds of event the popup emits go into one vector in order of arrival, so a test can check
// their order as well as that nothing was emitted.
class SharePopupTest : public testing::SharingTest {
protected:
    void SetUp() override
    {
        SharingTest::SetUp();
        platform->simulate_resize({px(900), px(600)}, 1.0f);
        return_focus = cx->update([](vorn::App& app) { return app.focus_handle(); });
    }
    void TearDown() override
    {
        // The subscriptions and handles go before the base class releases the app they belong to.
        subscriptions.clear();
        popup.reset();
        return_focus.reset();
        SharingTest::TearDown();
    }

    // Call it after the link is in the state the test wants to open on. Events emitted before the
    // two subscriptions below are not recorded.
    void open()
    {
        popup = in_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<SharePopup>([&](vorn::Context<SharePopup>& c) {
                return SharePopup(*sharing, *return_focus, window, c);
            });
            // Run by hand once so that the field's placeholder and disabled flag match the link
            // before the first frame.
            app.update_entity(made, [](SharePopup& p, vorn::Context<SharePopup>& c) { p.sync_password(c); });
            window.set_root(vorn::AnyView(made));
            // Key events go to the focused element, so without this Escape would not start from
            // the popup.
            window.input()->focus(app.read_entity(made).focus_handle(), app);
            return made;
        });
        subscriptions.push_back(cx->update([&](vorn::App& app) {
            return app.subscribe<vorn::DismissEvent>(*popup, [this](auto const&, vorn::DismissEvent const&, vorn::App&) { events.push_back("dismiss"); });
        }));
        subscriptions.push_back(cx->update([&](vorn::App& app) {
            return app.subscribe<ui::menu_slot::PressedOutside>(
                *popup, [this](auto const&, ui::menu_slot::PressedOutside const&, vorn::App&) { events.push_back("outside"); });
        }));
        draw();
    }
    // Pending work runs before the frame so that the frame shows its result, and again afterwards
    // for whatever drawing itself set off.
    void draw()
    {
        cx->run_until_parked();
        in_window([](vorn::Window& window, vorn::App& app) {
            window.run_next_frame_callbacks(app);
            window.draw_and_present(app);
        });
        cx->run_until_parked();
    }
    // The name must parse as a keystroke, such as "escape" or "enter", because the result is
    // dereferenced unchecked.
    void key(std::string_view keystroke)
    {
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse(keystroke), false, false});
        platform->simulate_input(vorn::KeyUpEvent{*vorn::Keystroke::parse(keystroke)});
        draw();
    }
    // A full left click in window pixels, within the 900 by 600 set in SetUp. The pointer moves
    // there first, as a real one would, so the press does not come from a stale position.
    void press(float x, float y)
    {
        vorn::Point<vorn::Pixels> const at{px(x), px(y)};
        platform->simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
        platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), at, {}, 1, false});
        platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), at, {}, 1});
        draw();
    }
    void focus_field()
    {
        auto const handle = field().focus_handle;
        in_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(handle, app); });
        draw();
    }
    // Asks the window's input state, not the element, so it works for handles outside the popup
    // such as return_focus.
    bool focused(vorn::FocusHandle const& handle)
    {
        return in_window([&](vorn::Window& window, vorn::App&) { return window.input()->is_focused(handle); });
    }
    LinkTexts texts() { return link_texts(state()); }
    // A protected link with the switch turned on and `typed` in the focused field.
    void typing(std::string_view typed)
    {
        // The link has to be read before the switch can be turned on, since require_password()
        // does nothing without one. Without that choice commit_password() would refuse the text,
        // and the tests that expect a save would see no request.
        with_link(true);
        act([](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(true, c); });
        open();
        focus_field();
        type(typed);
        draw();
    }
    // Counts the password requests for "tok-1" since the service started, so a test that saves
    // several times expects 1, then 2, then 3.
    std::size_t patches() const { return sent("PATCH", "share-links/tok-1").size(); }

    // The workspace's focus, as the share command hands it in.
    std::optional<vorn::FocusHandle> return_focus;
    std::optional<vorn::Entity<SharePopup>> popup;
    std::vector<vorn::Subscription> subscriptions;
    std::vector<std::string> events;
};

TEST_F(SharePopupTest, TheTextsOfEachStateOfTheLink)
{
    open();
    EXPECT_EQ(texts().status, "Link sharing is off") << "never read";
    EXPECT_EQ(texts().button, "Generate link");

    // The 200 ms delay keeps the read under way while the loading texts are checked; settle() then
    // waits for the reply. The empty 204 reply is read as a project without a link.
    service->script("GET", "/api/v1/projects/p1/share-links", Script::respond(Reply::empty(204), 200ms));
    follow("p1");
    EXPECT_EQ(texts().status, "Sharing status unavailable");
    EXPECT_EQ(texts().detail, "Loading sharing settings...");
    EXPECT_EQ(texts().button, "Loading...");
    settle();
    EXPECT_EQ(texts().status, "Link sharing is off");
    EXPECT_EQ(texts().detail, "No link generated yet");
    EXPECT_EQ(error_text(state()), "");
    EXPECT_FALSE(password_on(state()));

    service->script("POST", "/api/v1/projects/p1/share-links",
                    Script::respond(Reply::json(201, R"({"share_token":"tok","view_count":0,"password_protected":false})"), 200ms));
    // The same control is used throughout: here the reading holds no link, so it generates; once
    // there is a link it copies, and after a failed read it reads again.
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.act_on_link(c); });
    EXPECT_EQ(texts().detail, "Generating...");
    EXPECT_EQ(texts().button, "Generating...");
    settle();
    EXPECT_EQ(texts().status, "Anyone with link can view");
    EXPECT_EQ(texts().detail, "https://share.example/shared/tok");
    EXPECT_EQ(texts().button, "Copy link");
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.act_on_link(c); });
    EXPECT_EQ(texts().button, "Copied!");

    // A read leaves the known link in place until the reply arrives, so the status still speaks of
    // a link while the button already says it is loading.
    service->script("GET", "/api/v1/projects/p1/share-links", Script::respond(Reply::empty(204), 200ms));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.read(c); });
    EXPECT_EQ(texts().status, "Anyone with link can view") << "a read under way with a link";
    EXPECT_EQ(texts().button, "Loading...");
    settle();

    // A failed read replaces the reading, whatever was known before, and so changes the texts and
    // fills the error row.
    service->script("GET", "/api/v1/projects/p1/share-links", Script::respond(Reply::refusal(500, "internal", "Boom.")));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.read(c); });
    settle();
    EXPECT_EQ(texts().status, "Sharing status unavailable");
    EXPECT_EQ(texts().detail, "Try loading the settings again");
    EXPECT_EQ(texts().button, "Retry");
    EXPECT_EQ(error_text(state()), "Could not load sharing settings. Try again.");
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.act_on_link(c); });
    EXPECT_TRUE(state().reading()) << "Retry reads again";
    settle();
}

TEST_F(SharePopupTest, TheErrorRowAndTheViewCount)
{
    // Each failed write, through the service.
    with_link(true, 1);
    service->script("DELETE", "/api/v1/share-links/tok-1", Script::respond(Reply::refusal(500, "internal", "Boom.")));
    // The refused request puts the link back, which the password step below needs in order to send
    // anything.
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.deactivate(c); });
    settle();
    EXPECT_EQ(error_text(state()), "Could not restrict access. Try again.");
    service->script("PATCH", "/api/v1/share-links/tok-1", Script::respond(Reply::refusal(500, "internal", "Boom.")));
    // The link is protected, so turning the switch off does send a request. Its refusal sets the
    // choice back to on, and the failure shown becomes the password one.
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(false, c); });
    settle();
    EXPECT_EQ(error_text(state()), "Could not save password settings. Try again.");
    EXPECT_TRUE(password_on(state())) << "the switch is on again";

    // Only 1 takes the singular, 0 takes the plural, and 1000 is written without a separator.
    std::pair<std::uint64_t, char const*> const counts[] = {{0, "0 views"}, {1, "1 view"}, {2, "2 views"}, {25, "25 views"}, {1000, "1000 views"}};
    for (auto const& [count, text] : counts) {
        EXPECT_EQ(views(count), text);
    }
}

TEST_F(SharePopupTest, ThePasswordFieldFollowsTheLink)
{
    with_link(true);
    open();
    EXPECT_EQ(field().placeholder.view(), protected_placeholder) << "a protected link with an empty field";
    EXPECT_FALSE(field().disabled());
    // With text in the field the masked placeholder no longer applies, but it changes only when
    // the popup syncs the field, hence the copy that follows.
    type("x");
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.copy(c); });  // any notify syncs the field
    EXPECT_EQ(field().placeholder.view(), "Set password");
    // The field is disabled for two reasons in turn: first the delayed read makes the state busy,
    // then the empty reply leaves no link to protect.
    service->script("GET", "/api/v1/projects/p1/share-links", Script::respond(Reply::empty(204), 200ms));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.read(c); });
    EXPECT_TRUE(field().disabled()) << "busy";
    settle();
    EXPECT_TRUE(field().disabled()) << "no link";
}

TEST_F(SharePopupTest, EscapeInTheFieldAbandonsThePasswordAndCloses)
{
    typing("half a secret");
    key("escape");
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"});
    // Giving the focus back also takes it out of the field, which would otherwise commit the text.
    // The field is emptied first, and commit_password() refuses an empty password.
    EXPECT_TRUE(focused(*return_focus));
    EXPECT_EQ(field().content.text.view(), "") << "the abandoned text is cleared";
    // A stray save would need time to reach the service, so the count is taken only after 200 ms.
    run_for(200ms);
    EXPECT_EQ(patches(), 0u) << "nothing is saved";
}

TEST_F(SharePopupTest, EscapeOnThePopupCloses)
{
    with_link();
    open();
    // The focus is on the popup itself here, not in the field, so this covers the other place from
    // which Escape must close it.
    key("escape");
    EXPECT_EQ(events, std::vector<std::string>{"dismiss"});
    EXPECT_TRUE(focused(*return_focus));
}

TEST_F(SharePopupTest, EnterAClickElsewhereAndAPressOutsideCommit)
{
    typing(" sesame ");
    key("enter");
    EXPECT_TRUE(focused(cx->update([&](vorn::App& app) { return app.read_entity(*popup).focus_handle(); })));
    settle();
    // Exactly one request, and the body shows the white space around the typed text removed.
    ASSERT_EQ(patches(), 1u);
    EXPECT_EQ(sent("PATCH", "share-links/tok-1")[0].body, R"({"password":"sesame"})");
    EXPECT_TRUE(events.empty()) << "Enter does not close";
    EXPECT_EQ(field().content.text.view(), "");

    // A click on the popup's header takes the focus out of the field.
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(true, c); });
    draw();
    focus_field();
    type("second");
    draw();
    press(40, 20);
    settle();
    ASSERT_EQ(patches(), 2u);
    EXPECT_EQ(sent("PATCH", "share-links/tok-1")[1].body, R"({"password":"second"})");

    act([](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(true, c); });
    draw();
    focus_field();
    type("third");
    draw();
    // Inside the window but beyond the popup. The press both saves the text and closes, with the
    // outside event ahead of the dismissal.
    press(800, 550);
    EXPECT_EQ(events, (std::vector<std::string>{"outside", "dismiss"}));
    settle();
    ASSERT_EQ(patches(), 3u);
    EXPECT_EQ(sent("PATCH", "share-links/tok-1")[2].body, R"({"password":"third"})");
    // Looks through the captured log records for the first password, which must not appear in any
    // message.
    for (auto const& record : util::log::capture::records()) {
        EXPECT_EQ(record.message.find("sesame"), std::string::npos) << record.message;
    }
}

}  // namespace
}  // namespace workspace::sharing::popup
