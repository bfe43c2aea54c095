// The feedback dialog against the stand-in: the body the service receives, every way a send can
// fail (each keeps the dialog, the text and the error line), a refused session, and the states a
// writer moves the dialog through.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/shell/feedback/feedback_dialog.h"

namespace workspace::shell::feedback {
namespace {

using ui::text_area::TextArea;

class FeedbackTest : public testing::SignedInTest {
protected:
    // The theme is put in place before the window is added, so that whatever is built in the
    // window finds one.
    void SetUp() override
    {
        SignedInTest::SetUp();
        platform = std::make_shared<vorn::TestPlatformWindow>();
        handle = cx->update([&](vorn::App& app) {
            app.set_global(theme::Theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces{}});
            return vorn::add_test_window(app, platform);
        });
    }
    // The subscription and the dialog are handles into the app, so they are let go before the app
    // is released. The run afterwards lets work that the release set off finish, and the base
    // fixture goes last because cx is still in use until then.
    void TearDown() override
    {
        subscription.reset();
        dialog.reset();
        platform.reset();
        cx->release_app();
        cx->run_until_parked();
        SignedInTest::TearDown();
    }

    template <typename F>
    auto in_window(F&& f)
    {
        return cx->update_window(*handle, std::forward<F>(f));
    }

    void open(connection::Connection connection)
    {
        // Old events and the old subscription go before the new dialog exists, so nothing from an
        // earlier dialog can be counted for this one.
        events.clear();
        subscription.reset();
        dialog = in_window([&](vorn::Window& window, vorn::App& app) { return FeedbackDialog::open(std::move(connection), window, app); });
        subscription = cx->update([&](vorn::App& app) {
            return app.subscribe<FeedbackEvent>(*dialog, [this](vorn::Entity<FeedbackDialog>, FeedbackEvent const& e, vorn::App&) {
                events.push_back(e);
            });
        });
    }
    // The reference points into an entity the app owns. Call this again for each check instead of
    // keeping the result across a send or a reopening.
    FeedbackDialog const& read() { return cx->update([&](vorn::App& app) -> FeedbackDialog const& { return app.read_entity(*dialog); }); }
    TextArea const& text()
    {
        auto const area = read().text_area();
        return cx->update([&](vorn::App& app) -> TextArea const& { return app.read_entity(area); });
    }
    // Typing as the text area does it: the text changes and the area reports the edit.
    void type(std::string_view text)
    {
        auto const area = read().text_area();
        cx->update_entity(area, [&](TextArea& a, vorn::Context<TextArea>& cx) {
            // Both offsets are the current length, so the text is appended and calls add up.
            // Changing the content directly reports nothing by itself, hence the event and the
            // notification that follow.
            a.content.replace(a.content.text.view().size(), a.content.text.view().size(), text);
            cx.emit(ui::text_area::TextAreaEvent::Changed);
            cx.notify();
        });
        // Lets the dialog react to the edit before the caller's next check.
        cx->run_until_parked();
    }
    // Calls the dialog's send without asking can_send first, so tests can also try a send that the
    // dialog has to ignore.
    void send()
    {
        in_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*dialog, [&](FeedbackDialog& d, vorn::Context<FeedbackDialog>& cx) { d.send(window, cx); });
        });
    }
    bool can_send()
    {
        return cx->update([&](vorn::App& app) { return app.read_entity(*dialog).can_send(app); });
    }
    std::vector<standin::RecordedRequest> posted() const { return service->requests_to("POST", "/api/v1/feedback"); }

    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> handle;
    std::optional<vorn::Entity<FeedbackDialog>> dialog;
    std::optional<vorn::Subscription> subscription;
    std::vector<FeedbackEvent> events;
};

// The blank space at both ends of the typed text goes, while the line break inside the message
// stays and arrives as \n in the JSON.
TEST_F(FeedbackTest, TheServiceReceivesTheTrimmedMessageInOrder)
{
    open(connect());
    type(" \n  The export\nskips my last chapter.\n\n  \t");
    send();
    ASSERT_TRUE(run_until([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector{FeedbackEvent::Closed});
    auto const requests = posted();
    ASSERT_EQ(requests.size(), 1u);
    // The body is compared as one string, so the order of its keys and its spacing are checked
    // along with the values.
    EXPECT_EQ(requests[0].body,
              R"j({"message":"The export\nskips my last chapter.","source_url":"orlith://desktop","user_agent":"Orlith/0.2.0 (linux)","app_area":"app"})j");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    ASSERT_TRUE(requests[0].header("Authorization"));
    EXPECT_TRUE(requests[0].header("Authorization")->starts_with("Bearer "));
    auto lock = service->lock();
    EXPECT_EQ(account_area().feedback.size(), 1u);
}

TEST_F(FeedbackTest, EveryFailureKeepsTheDialogTheTextAndTheErrorLine)
{
    struct Case {
        char const* what;
        standin::Script script;
    };
    // The last two cases answer with status 200. A good status alone does not count as sent: the
    // body must be JSON and must hold an id.
    Case const cases[] = {
        {"a refusal", standin::Script::respond(standin::Reply::refusal(400, "invalid_request", "No."))},
        {"a server error", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later."))},
        {"a dropped connection", standin::Script::drop()},
        {"a body that is not JSON", standin::Script::respond(standin::Reply::json(200, "<html>oops</html>"))},
        {"a reply without an id", standin::Script::respond(standin::Reply::json(200, R"({"ok":true})"))},
    };
    for (auto const& c : cases) {
        // The reply is queued before the send that will meet it. Every case gets a new connection
        // and a new dialog, so a failure state cannot carry over.
        service->script("POST", "/api/v1/feedback", c.script);
        open(connect());
        type("It froze.");
        send();
        // A failed send emits no event, so the wait is for the sending state to end.
        ASSERT_TRUE(run_until([&] { return !read().sending(); })) << c.what;
        EXPECT_TRUE(events.empty()) << c.what;
        EXPECT_TRUE(read().failed()) << c.what;
        EXPECT_FALSE(text().disabled()) << c.what;
        EXPECT_EQ(text().content.text.view(), "It froze.") << c.what;
        auto const records = util::log::capture::records();
        EXPECT_TRUE(std::ranges::any_of(records, [](auto const& r) {
            // Only the fixed start of the message is matched; the cause that follows the colon is
            // left unchecked.
            return r.target == "workspace::shell::feedback" && r.level == util::log::Level::warn &&
                   r.message.starts_with("the feedback could not be sent: ");
        })) << c.what;
    }
}

TEST_F(FeedbackTest, ARefusedSessionEndsTheSession)
{
    // Connecting comes first, as it needs the session that the next block makes unusable by
    // removing the service's refresh tokens.
    auto connection = connect(std::optional<std::string>("writer@example.com"));
    {
        // The inner block returns the lock before the send, during which the service has to
        // answer.
        auto lock = service->lock();
        testing::SignedInTest::area().refresh_tokens.clear();
    }
    open(std::move(connection));
    type("Hello");
    send();
    ASSERT_TRUE(run_until([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector{FeedbackEvent::SessionEnded});
    // The session is refused before the message is posted, so the feedback endpoint sees no
    // request.
    EXPECT_TRUE(posted().empty());
}

// Follows one dialog through an ignored blank send, a doubled send that fails, an edit, a second
// failure and a final success.
TEST_F(FeedbackTest, BlankTextDoubleSendAndEditingAfterAFailure)
{
    open(connect());
    type("  \n\t ");
    EXPECT_FALSE(can_send());
    send();
    cx->run_until_parked();
    EXPECT_FALSE(read().sending()) << "blank text starts nothing";

    service->script("POST", "/api/v1/feedback", standin::Script::respond(standin::Reply::refusal(500, "boom", "Boom.")));
    type("Real words");
    send();
    send();
    // Nothing has run between the sends and these checks, so they show that sending, the disabled
    // text and the refusal of another send take effect within the call itself.
    EXPECT_TRUE(read().sending());
    EXPECT_TRUE(text().disabled());
    EXPECT_FALSE(can_send());
    ASSERT_TRUE(run_until([&] { return !read().sending(); }));
    EXPECT_EQ(posted().size(), 1u) << "the second press found a send under way";
    EXPECT_TRUE(read().failed());

    type("!");
    EXPECT_FALSE(read().failed()) << "an edit hides the error line";

    // Send again after a failure: the error line goes at once and the dialog shows it is sending.
    service->script("POST", "/api/v1/feedback", standin::Script::respond(standin::Reply::refusal(500, "boom", "Boom.")));
    send();
    ASSERT_TRUE(run_until([&] { return !read().sending(); }));
    EXPECT_TRUE(read().failed());
    // No reply is scripted for this send. The earlier script was used up by the request before it,
    // so the service gives its ordinary answer and the dialog closes.
    send();
    EXPECT_FALSE(read().failed());
    EXPECT_TRUE(read().sending());
    ASSERT_TRUE(run_until([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector{FeedbackEvent::Closed});
    // Three requests in all: one for the doubled send, one for the second failure and one that
    // succeeds. The blank send adds none.
    EXPECT_EQ(posted().size(), 3u);
}

TEST_F(FeedbackTest, ReopeningGivesAFreshDialog)
{
    open(connect());
    type("Half a thought");
    // The id is kept before reopening, because open replaces the handle it is read from.
    auto const first = dialog->entity_id();
    open(connect());
    EXPECT_NE(dialog->entity_id(), first);
    EXPECT_EQ(text().content.text.view(), "");
    EXPECT_EQ(text().limit, std::optional<std::size_t>(4000));
    EXPECT_EQ(text().placeholder.view(), "How do I...");
    EXPECT_EQ(text().label.view(), "Feedback");
    // Focus is read from the window rather than from the text area, which proves that opening
    // moved it there.
    auto const focused = in_window([](vorn::Window& w, vorn::App&) { return w.input()->focus(); });
    EXPECT_EQ(focused, text().focus_handle.id()) << "the text area takes the focus";
}

}  // namespace
}  // namespace workspace::shell::feedback
