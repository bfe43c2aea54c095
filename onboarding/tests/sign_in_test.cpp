// The sign-in view and its screens in a window.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "onboarding/flow/sign_in.h"
#include "onboarding/screens/controls.h"
#include "onboarding/tests/standin_fixture.h"
#include "util/log_capture.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace sign_in_test {
namespace {

using namespace std::chrono_literals;
using onboarding::AttemptKind;
using onboarding::SignIn;
using onboarding::SignInEvent;
using onboarding::refusal::Refusal;
namespace screens = onboarding::screens;
using Outcome = std::expected<int, Refusal>;

constexpr std::string_view exchange = "/api/v1/desktop/auth/exchange";

// The sign-in view in a window of the test platform, against the stand-in. Steps answer on the I/O
// runtime's workers, so waiting turns the main thread's queue until the expected change shows.
class SignInView : public onboarding_testing::SignInStandIn {
protected:
    template <typename F>
    auto in_view(F&& f)
    {
        return cx.update_window(*handle, std::forward<F>(f));
    }
    // The base fixture comes first because firebase, client, runtime and service belong to it. The
    // runtime is made global before the view is built, and the view needs the open window for its
    // constructor.
    void SetUp() override
    {
        SignInStandIn::SetUp();
        cx.update([&](vorn::App& app) { app.set_global(api::GlobalRuntime{*runtime}); });
        handle = cx.update([&](vorn::App& app) {
            return vorn::add_test_window(app, platform);
        });
        // The sign-in page lies on the test service's own origin and has no query, which is why
        // the provider test can expect "?provider=" right after it.
        page = *util::url::Url::parse(service->https_origin() + "/desktop/sign-in");
        view = in_view([&](vorn::Window& window, vorn::App& app) {
            return app.new_entity<SignIn>([&](vorn::Context<SignIn>& vcx) {
                return SignIn(*firebase, *client, *page, window, vcx);
            });
        });
        // Each event is copied into seen, which tests use both as the result and as the sign that
        // a sign-in has ended. The subscription belongs to this one view.
        events = cx.update([&](vorn::App& app) {
            return app.subscribe<SignInEvent>(*view, [this](vorn::Entity<SignIn>, SignInEvent const& event, vorn::App&) {
                seen.push_back(event);
            });
        });
    }
    // Handles are released from the inside out: subscription, view, window, app. The queue then
    // runs once more before the base fixture takes the service down.
    void TearDown() override
    {
        events.reset();
        view.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        SignInStandIn::TearDown();
    }

    // Runs `f(SignIn&, Window&, Context&)` in an update of the view in its window.
    template <typename F>
    void act(F f)
    {
        in_view([&](vorn::Window& window, vorn::App& app) {
            (void)view->update(app, [&](SignIn& s, vorn::Context<SignIn>& vcx) { f(s, window, vcx); });
        });
    }
    // A reference into the living view. Pointers taken from screen() through it hold only until
    // the view changes to another screen.
    SignIn const& state()
    {
        return cx.read_entity(*view, [](SignIn const& s, vorn::App&) -> SignIn const& { return s; });
    }

    template <typename P>
    bool run_until(P done)
    {
        return cx.run_until(done);
    }
    // Waits for the running attempt to end, whatever its outcome. It is true at once when nothing
    // runs, so a test that must see an attempt start checks work() first.
    bool idle_again()
    {
        return run_until([&] { return !state().work().is_running(); });
    }
    // Starts an attempt whose step answers when the test completes it.
    void start(api::Completer<Outcome> const& step, std::vector<int>& answers, AttemptKind kind = AttemptKind::LookUp)
    {
        // The step holds a copy of the completer, and completing the test's own copy answers it.
        // The continuation holds answers by reference, so the vector must live until the attempt
        // is over.
        act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
            s.attempt(kind, [step] { return step.call(); },
                      [&answers](SignIn&, int answer, vorn::Window&, vorn::Context<SignIn>&) { answers.push_back(answer); },
                      w, vcx);
        });
    }
    // Looks through everything captured so far and compares only the start of the message. Tests
    // that loop over cases have to clear the capture first, or an earlier case would satisfy a
    // later check.
    static bool logged(util::log::Level level, std::string_view start)
    {
        for (auto const& r : util::log::capture::records()) {
            if (r.level == level && r.target == "onboarding::flow" && r.message.starts_with(start)) {
                return true;
            }
        }
        return false;
    }
    // The view does not give its state away, so it is read from the address last handed to the
    // platform. It takes everything after "state=", six characters, which works because the state
    // is the last parameter. A provider must have been opened before, as back() needs an entry.
    std::string pending_state()
    {
        auto const& opened = cx.platform().opened_urls();
        auto url = *util::url::Url::parse(opened.back());
        auto query = std::string(url.query().value_or(""));
        auto at = query.find("state=");
        return at == std::string::npos ? std::string() : query.substr(at + 6);
    }

    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform = std::make_shared<vorn::TestPlatformWindow>();
    std::optional<vorn::AnyWindowHandle> handle;
    std::optional<util::url::Url> page;
    std::optional<vorn::Entity<SignIn>> view;
    std::optional<vorn::Subscription> events;
    std::vector<SignInEvent> seen;
};

// Two starts overlap here. The second is dropped, not queued, and must leave the running attempt,
// its kind and the refusal on screen untouched.
TEST_F(SignInView, OneAttemptRunsAtATimeAndASecondStartChangesNothing)
{
    // A notice is put up first so that its disappearance can be seen when the attempt starts.
    act([](SignIn& s, vorn::Window&, vorn::Context<SignIn>&) { s.set_refusal(Refusal::notice("Signed out.")); });
    api::Completer<Outcome> first;
    api::Completer<Outcome> second;
    std::vector<int> answers;
    start(first, answers);
    ASSERT_TRUE(state().work().is_running());
    EXPECT_EQ(state().work().kind(), AttemptKind::LookUp);
    EXPECT_FALSE(state().refusal()) << "starting an attempt takes the notice away";

    // Set while the first attempt runs, so that the second start has something it could wrongly
    // clear.
    act([](SignIn& s, vorn::Window&, vorn::Context<SignIn>&) { s.set_refusal(Refusal::ticket()); });
    start(second, answers, AttemptKind::CodeCheck);
    EXPECT_EQ(state().work().kind(), AttemptKind::LookUp) << "the running attempt stays";
    ASSERT_TRUE(state().refusal());
    EXPECT_EQ(state().refusal()->kind(), Refusal::Kind::Ticket) << "a dropped start leaves the refusal";

    first.complete(7);
    ASSERT_TRUE(idle_again());
    // Completed only after the view is idle again: had the second start been queued, its 9 would
    // now turn up in answers.
    second.complete(9);
    cx.run_until_parked();
    EXPECT_EQ(answers, std::vector<int>{7}) << "the dropped step never reaches a continuation";
}

TEST_F(SignInView, TheOutcomeIsAppliedAsAnAnswerARefusalOrAnInterruption)
{
    // shown and logged are empty when nothing is expected, and level then has no meaning. answered
    // says whether the continuation may run.
    struct Case {
        char const* what;
        std::function<void(api::Completer<Outcome>&)> finish;  // how the step ends
        std::optional<Refusal::Kind> shown;
        char const* logged;
        util::log::Level level;
        bool answered;
    };
    // The third case puts a new completer over the old one, so the old one goes away without a
    // value. The view must treat that as an interruption and log it as an error, while a refusal
    // is only a warning.
    Case const cases[] = {
        {"an answer", [](auto& c) { c.complete(1); }, std::nullopt, nullptr, util::log::Level::warn, true},
        {"a refusal", [](auto& c) { c.complete(std::unexpected(Refusal::ticket())); }, Refusal::Kind::Ticket,
         "sign-in refused: ", util::log::Level::warn, false},
        {"a step that ends without a value", [](auto& c) { c = api::Completer<Outcome>(); },
         Refusal::Kind::Interrupted, "sign-in stopped: ", util::log::Level::error, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        util::log::capture::clear();
        api::Completer<Outcome> step;
        std::vector<int> answers;
        start(step, answers);
        c.finish(step);
        ASSERT_TRUE(idle_again());
        EXPECT_EQ(answers.size(), c.answered ? 1u : 0u);
        // The cases share one view. A refusal left by the case before cannot be mistaken for this
        // one's, since starting an attempt clears it.
        EXPECT_EQ(state().refusal() ? std::optional(state().refusal()->kind()) : std::nullopt, c.shown);
        if (c.logged) {
            EXPECT_TRUE(logged(c.level, c.logged));
        }
    }
}

TEST_F(SignInView, AContinuationFindsTheViewIdleAndMayStartTheNextAttempt)
{
    api::Completer<Outcome> first;
    api::Completer<Outcome> then;
    std::vector<int> answers;
    // The second attempt is started from inside the first one's continuation. It would be dropped
    // as a second start if the view still counted the first as running at that point, so the view
    // has to be idle before it calls a continuation.
    act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
        s.attempt(AttemptKind::PasswordSignIn, [first] { return first.call(); },
                  [&](SignIn& s, int, vorn::Window& w, vorn::Context<SignIn>& vcx) {
                      s.attempt(AttemptKind::CodeCheck, [then] { return then.call(); },
                                [&](SignIn&, int answer, vorn::Window&, vorn::Context<SignIn>&) { answers.push_back(answer); },
                                w, vcx);
                  },
                  w, vcx);
    });
    first.complete(1);
    // Waits for the kind and not for idle: the view goes from one attempt straight into the next,
    // which stays open until it is completed below.
    ASSERT_TRUE(run_until([&] { return state().work().kind() == AttemptKind::CodeCheck; }));
    then.complete(2);
    ASSERT_TRUE(idle_again());
    // The first continuation ignores its answer, so only the 2 from the second attempt is
    // recorded.
    EXPECT_EQ(answers, std::vector<int>{2});
}

// An attempt must not keep its view alive, and a late outcome must neither reach the continuation
// nor be logged as a refusal.
TEST_F(SignInView, AnOutcomeAfterTheViewIsGoneIsDropped)
{
    struct Case {
        char const* what;
        std::function<void(api::Completer<Outcome>&)> finish;
    };
    Case const cases[] = {
        {"an answer", [](auto& c) { c.complete(3); }},
        {"a refusal", [](auto& c) { c.complete(std::unexpected(Refusal::ticket())); }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        util::log::capture::clear();
        api::Completer<Outcome> step;
        std::vector<int> answers;
        start(step, answers);
        // A weak handle lets the test check the release without holding the view itself.
        auto weak = view->downgrade();
        view.reset();
        // An empty update gives the app the chance to carry out the release of the dropped handle.
        cx.update([](vorn::App&) {});
        cx.run_until_parked();
        ASSERT_FALSE(weak.upgrade()) << "the view is released";
        c.finish(step);
        // The outcome comes from another thread, and something that must not happen cannot be
        // waited for. Twenty turns with 2 ms between them give a late outcome at least 40 ms to do
        // harm.
        for (int turn = 0; turn < 20; ++turn) {
            cx.run_until_parked();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(answers.empty());
        EXPECT_FALSE(logged(util::log::Level::warn, "sign-in refused: "));
        // A fresh view for the next case.
        view = in_view([&](vorn::Window& window, vorn::App& app) {
            // events still belongs to the first view and is not renewed, so seen records nothing
            // from this one. The test looks only at answers and the log.
            return app.new_entity<SignIn>(
                [&](vorn::Context<SignIn>& vcx) { return SignIn(*firebase, *client, *page, window, vcx); });
        });
    }
}

TEST_F(SignInView, AnOutcomeAfterTheWindowClosedIsDroppedWithADebugLine)
{
    api::Completer<Outcome> step;
    std::vector<int> answers;
    start(step, answers);
    // Only the window goes here, while the test still holds the view. That is a different way out
    // from a released view, and it leaves a debug line.
    platform->simulate_close();
    cx.run_until_parked();
    step.complete(std::unexpected(Refusal::ticket()));
    // The debug line is the one visible sign that the outcome has arrived and been dropped, so the
    // test waits for it before checking that nothing else happened.
    ASSERT_TRUE(run_until([&] { return logged(util::log::Level::debug, "the sign-in screen closed during sign-in"); }));
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(logged(util::log::Level::warn, "sign-in refused: "));
}

// The entry screen's road through the real steps: the address asks for a code, the code screen
// opens for it, and the code check ends the sign-in with the service's session.
TEST_F(SignInView, ACodeSignInThroughTheStepsReachesSignedIn)
{
    // The newsletter choice starts as off. Switching it on here lets the last check tell a choice
    // that was handed on from the default.
    act([](SignIn& s, vorn::Window&, vorn::Context<SignIn>& vcx) { s.toggle_newsletter(vcx); });
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
        s.attempt(
            AttemptKind::LookUp,
            [client = s.client()] { return onboarding::flow::continue_with_email(client, "new@example.com"); },
            [](SignIn& s, onboarding::flow::EmailAnswer answer, vorn::Window& w, vorn::Context<SignIn>& vcx) {
                // The answer can be something other than a code request, so the type is checked.
                // The ASSERT leaves only this continuation; if it fails, the code screen does not
                // open and the screen index below fails as well.
                auto const* code = std::get_if<api::auth_email::CodeRequest>(&answer);
                ASSERT_NE(code, nullptr);
                s.ask_for_code("new@example.com", *code, false, w, vcx);
            },
            w, vcx);
    });
    ASSERT_TRUE(idle_again());
    // Index 1 is the code screen. When another one is shown, the refusal's message is printed, as
    // it usually tells why.
    ASSERT_EQ(state().screen().index(), 1u) << (state().refusal() ? state().refusal()->message() : "");
    EXPECT_TRUE(std::get<screens::email_code::EmailCode>(state().screen()).code_sent);

    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
        // The code screen has set the pending address, so the optional has a value. It is copied
        // into the step, which must not reach back into the view.
        auto email = *s.pending_email();
        s.attempt(
            AttemptKind::CodeCheck,
            [client = s.client(), firebase = s.firebase(), email] {
                return onboarding::flow::verify_code(client, firebase, email, "123456");
            },
            [](SignIn& s, onboarding::flow::SignedInAnswer answer, vorn::Window& w, vorn::Context<SignIn>& vcx) {
                s.signed_in(std::move(answer), w, vcx);
            },
            w, vcx);
    });
    // Success shows as an event, not as a change of screen, so the test waits for seen.
    ASSERT_TRUE(run_until([&] { return !seen.empty(); }));
    EXPECT_EQ(seen[0].session.email, "new@example.com");
    EXPECT_EQ(seen[0].newsletter, true) << "a new account gets the entry screen's choice";
}

TEST_F(SignInView, AResetLinkMarksOnlyAResetScreenStillShown)
{
    // The reset screen is reached through the password screen, because that one sets the address
    // the link goes to.
    auto open_reset = [&] {
        act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
            s.ask_for_password("ada@example.com", std::nullopt, w, vcx);
            s.open_password_reset(w, vcx);
        });
    };
    // Looks the screen up anew on each call, since a change of screen makes an earlier pointer
    // worthless. It is null when another screen is shown.
    auto reset = [&] { return std::get_if<screens::password_reset::PasswordReset>(&state().screen()); };

    open_reset();
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.send_reset_link(w, vcx); });
    EXPECT_EQ(state().work().kind(), AttemptKind::ResetLink);
    ASSERT_TRUE(idle_again());
    ASSERT_TRUE(reset());
    EXPECT_TRUE(reset()->sent);
    ASSERT_EQ(service->requests_to("POST", "/api/v1/auth/password-reset/send").size(), 1u);

    // Back while the link is on its way: the answer finds the entry screen and leaves it alone.
    open_reset();
    // The reply is held back for 200 ms, and the writer goes back in the same update that sends
    // the request. The answer therefore comes when the entry screen is already up.
    script("POST", "/api/v1/auth/password-reset/send", standin::Script::respond(standin::Reply::json(200, "{}"), 200ms));
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
        s.send_reset_link(w, vcx);
        s.return_to_entry(w, vcx);
    });
    ASSERT_TRUE(idle_again());
    EXPECT_EQ(state().screen().index(), 0u);
    // The late success must not turn into a message on a screen that never asked for the link.
    EXPECT_FALSE(state().refusal());

    // A refused send leaves the screen unsent, so the writer can send again.
    open_reset();
    // The screen was opened afresh, so sent starts as false and has to stay so when the service
    // answers 500. Setting it before the answer would be caught here.
    script("POST", "/api/v1/auth/password-reset/send", standin::Reply::refusal(500, "internal", "down"));
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.send_reset_link(w, vcx); });
    ASSERT_TRUE(idle_again());
    ASSERT_TRUE(reset());
    EXPECT_FALSE(reset()->sent);
    EXPECT_TRUE(state().refusal());
}

TEST_F(SignInView, TheScreenMachine)
{
    using api::auth_email::EmailAccount;
    struct Case {
        char const* what;
        std::function<void(SignIn&, vorn::Window&, vorn::Context<SignIn>&)> act;
        std::size_t screen;  // index of the screen shown after
        std::optional<std::string> pending;
        bool refusal_kept;
    };
    // Builds an action that opens the screen for one look-up answer. nullopt means the look-up
    // could not tell; an empty Account means there is none.
    auto look_up = [](std::optional<onboarding::flow::Account> answer) {
        return [answer](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
            s.ask_for_password("ada@example.com", answer, w, vcx);
        };
    };
    // Index 0 is the entry, 1 the code, 2 the password and 4 the reset screen, which is also where
    // an account without a sign-in method ends up. Screens opened by an answer keep the refusal,
    // while moves by the writer clear it. Asking for a one-time code without a pending address
    // leaves the view at the entry.
    Case const cases[] = {
        {"a look-up that could not tell", look_up(std::nullopt), 2, "ada@example.com", true},
        {"no account", look_up(onboarding::flow::Account{}), 3, "ada@example.com", true},
        {"an account with no sign-in method", look_up(onboarding::flow::Account{EmailAccount{}}), 4, "ada@example.com", true},
        {"a code sent", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
             s.ask_for_code("ada@example.com", {true, 60s}, false, w, vcx);
         }, 1, "ada@example.com", true},
        {"one-time code without an address", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
             s.use_email_code(w, vcx);
         }, 0, std::nullopt, false},
        {"back to the entry", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
             s.ask_for_code("ada@example.com", {true, 60s}, false, w, vcx);
             s.return_to_entry(w, vcx);
         }, 0, std::nullopt, false},
        {"forgot password", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
             s.ask_for_password("ada@example.com", std::nullopt, w, vcx);
             s.open_password_reset(w, vcx);
         }, 4, "ada@example.com", false},
        {"one-time code from the password screen", [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
             s.ask_for_password("ada@example.com", std::nullopt, w, vcx);
             s.use_email_code(w, vcx);
         }, 1, "ada@example.com", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the entry with a refusal showing. The order matters:
        // return_to_entry() clears the refusal, so it has to come before set_refusal().
        act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
            s.return_to_entry(w, vcx);
            s.set_refusal(Refusal::interrupted());
            c.act(s, w, vcx);
        });
        EXPECT_EQ(state().screen().index(), c.screen);
        EXPECT_EQ(state().pending_email(), c.pending);
        EXPECT_EQ(state().refusal().has_value(), c.refusal_kept);
    }

    // The reset screen is about the address it was opened for, whatever its field says later.
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.ask_for_password("x@example.com", std::nullopt, w, vcx); });
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.open_password_reset(w, vcx); });
    auto const& reset = std::get<screens::password_reset::PasswordReset>(state().screen());
    // A reset screen opened from the password screen is not marked as set_up.
    EXPECT_FALSE(reset.set_up);
    EXPECT_EQ(state().pending_email(), "x@example.com");
}

TEST_F(SignInView, SignedInHandsOnTheNewsletterChoiceAndTakesTheCreatedAddress)
{
    // Only the user id and the address are filled in, as the tokens play no part in handing on the
    // choice.
    auto session = [](std::optional<std::string> email) {
        auth::Session s;
        s.user_id = "u1";
        s.email = std::move(email);
        return s;
    };
    // The created address is stored in a different case from the sessions below, so that the
    // comparison has to ignore case.
    act([](SignIn& s, vorn::Window&, vorn::Context<SignIn>& vcx) {
        s.toggle_newsletter(vcx);
        s.set_signed_up_email("Ada@Example.com");
    });
    // Three sign-ins of one view, in order. The first matches the created address and uses it up;
    // the second has the same address but finds nothing left to match. The third has no address,
    // and its new-user flag alone carries the choice.
    act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
        s.signed_in({session("ada@example.COM"), false}, w, vcx);
    });
    act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
        s.signed_in({session("ada@example.com"), false}, w, vcx);
    });
    act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
        s.signed_in({session(std::nullopt), true}, w, vcx);
    });
    // The events are checked together once the queue has run, in the order the sign-ins were made.
    cx.run_until_parked();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].newsletter, true) << "the created account, in other case";
    EXPECT_EQ(seen[1].newsletter, std::nullopt) << "the first sign-in took the created address";
    EXPECT_EQ(seen[2].newsletter, true) << "a new account";
    EXPECT_EQ(seen[0].session.user_id, "u1");
}

TEST_F(SignInView, AProviderClickLetsItsOwnTicketSignIn)
{
    {
        // The ticket and the account it stands for are known to the service before the click. The
        // lock is held only for this block, so the exchange can be answered later.
        auto lock = service->lock();
        account().desktop_ticket = "ticket-1";
        account().desktop_ticket_email = "ada@example.com";
        account().desktop_ticket_new_user = true;
    }
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.open_provider(screens::Provider::Google, w, vcx); });
    ASSERT_EQ(cx.platform().opened_urls().size(), 1u);
    EXPECT_TRUE(cx.platform().opened_urls()[0].starts_with(page->text() + "?provider=google&state="));
    // The state has to be taken from the opened address, because a ticket link with any other one
    // is refused.
    auto state_text = pending_state();
    EXPECT_GE(state_text.size(), 32u);

    act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.sign_in_with_ticket("ticket-1", state_text, w, vcx); });
    // Checked straight after the call: the attempt starts within the same update and needs no turn
    // of the queue.
    EXPECT_EQ(state().work().kind(), AttemptKind::TicketSignIn);
    // A second link while the first runs is dropped and leaves nothing to show.
    act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.sign_in_with_ticket("ticket-2", state_text, w, vcx); });
    // The first link has already used the state, so checking the second would have produced a
    // ticket refusal. None shows because a link that arrives while an attempt runs is dropped
    // before that.
    EXPECT_FALSE(state().refusal());
    ASSERT_TRUE(run_until([&] { return !seen.empty(); }));
    EXPECT_EQ(seen[0].session.email, "ada@example.com");
    // The choice was never switched on, so a new account gets false and not an empty value.
    EXPECT_EQ(seen[0].newsletter, false) << "a new account gets the entry screen's choice";
    EXPECT_EQ(service->requests_to("POST", exchange).size(), 1u);
}

TEST_F(SignInView, ATicketNobodyAskedForIsRefusedWithoutAnExchange)
{
    struct Case {
        char const* what;
        bool click;
        std::optional<std::string> state;
    };
    // The case with a click comes last, because a refused state leaves the clicked one pending.
    Case const cases[] = {
        {"no provider click", false, std::nullopt},
        {"no provider click, a state", false, std::string(32, 'b')},
        {"another state", true, std::string(32, 'a')},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        util::log::capture::clear();
        // Going back to the entry clears the refusal of the case before, so the one checked below
        // must come from this link.
        act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
            s.return_to_entry(w, vcx);
            if (c.click) {
                s.open_provider(screens::Provider::Apple, w, vcx);
            }
            s.sign_in_with_ticket("secret-ticket", c.state, w, vcx);
        });
        // The refusal is there at once and no attempt was started, so the decision is made in the
        // view without asking the service.
        EXPECT_FALSE(state().work().is_running());
        ASSERT_TRUE(state().refusal());
        EXPECT_EQ(state().refusal()->message(), "This sign-in link is invalid or has expired. Sign in again.");
        // A ticket is a credential. It must not appear in a log line, even when the link carrying
        // it is refused.
        for (auto const& r : util::log::capture::records()) {
            EXPECT_EQ(r.message.find("secret-ticket"), std::string::npos) << r.message;
        }
    }
    // The queue is run before looking, so a request that was only waiting to be sent would be
    // counted too.
    cx.run_until_parked();
    EXPECT_TRUE(service->requests_to("POST", exchange).empty());
    EXPECT_TRUE(seen.empty());
}

TEST_F(SignInView, AnExpiredClickAdmitsNoTicketOnTheFakeClock)
{
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.open_provider(screens::Provider::Google, w, vcx); });
    auto state_text = pending_state();
    // The view takes its time from the app's clock, which the test moves. One second past the
    // lifetime is enough, and as the state is the right one, only its age can be the reason for
    // the refusal.
    cx.advance_clock(onboarding::flow::TicketGuard::lifetime + 1s);
    act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.sign_in_with_ticket("ticket-1", state_text, w, vcx); });
    ASSERT_TRUE(state().refusal());
    EXPECT_EQ(state().refusal()->kind(), Refusal::Kind::Ticket);
    EXPECT_FALSE(state().work().is_running());
}

// The send-again countdown wakes once a second on the clock and redraws the view each time, so the
// seconds shown tick down; at the deadline the link is ready and the ticking stops.
TEST_F(SignInView, TheSendAgainCountdownRedrawsEachSecondUntilTheLinkIsReady)
{
    int redraws = 0;
    // The returned subscription is kept in a local, because the observer lasts only as long as it
    // does.
    auto observed = cx.update([&](vorn::App& app) { return app.observe(*view, [&](vorn::Entity<SignIn>, vorn::App&) { ++redraws; }); });
    // Three seconds give two full ticks that stay in waiting and a third that reaches the
    // deadline.
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.ask_for_code("ada@example.com", {true, 3s}, false, w, vcx); });
    cx.run_until_parked();
    // In resend, index 0 is ready and 2 is waiting.
    auto resend = [&] { return std::get<screens::email_code::EmailCode>(state().screen()).resend.index(); };
    ASSERT_EQ(resend(), 2u) << "waiting";
    for (int second = 1; second <= 2; ++second) {
        redraws = 0;
        // The second is split into 999 ms and 1 ms to prove that the redraw comes exactly on the
        // whole second, neither early nor more than once.
        cx.advance_clock(999ms);
        cx.run_until_parked();
        EXPECT_EQ(redraws, 0) << "nothing redraws within the second";
        cx.advance_clock(1ms);
        cx.run_until_parked();
        EXPECT_EQ(redraws, 1) << "second " << second;
        EXPECT_EQ(resend(), 2u);
    }
    // The third second ends the wait of 3 s, and the link changes to ready at that moment, not one
    // tick later.
    cx.advance_clock(1s);
    cx.run_until_parked();
    EXPECT_EQ(resend(), 0u) << "ready at the deadline";
    redraws = 0;
    // Five further seconds would bring five redraws if the ticker were still running.
    cx.advance_clock(5s);
    cx.run_until_parked();
    EXPECT_EQ(redraws, 0) << "a ready link does not tick";
}

// A new screen arrives with the view holding the keyboard focus, and no text field takes it by
// itself; the writer clicks or tabs into a field.
TEST_F(SignInView, EveryScreenChangeLeavesTheFocusWithTheView)
{
    using api::auth_email::EmailAccount;
    // The changes run one after the other on the same view, so each starts from the screen the one
    // before has opened, and the last returns to the entry.
    std::function<void(SignIn&, vorn::Window&, vorn::Context<SignIn>&)> const changes[] = {
        [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.ask_for_code("ada@example.com", {true, 60s}, false, w, vcx); },
        [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
            s.ask_for_password("ada@example.com", onboarding::flow::Account{EmailAccount{api::auth_email::SignInMethod::parse("email")}}, w, vcx);
        },
        [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.ask_for_password("ada@example.com", onboarding::flow::Account{}, w, vcx); },
        [](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.return_to_entry(w, vcx); },
    };
    for (auto const& change : changes) {
        act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
            // The writer was typing in a field of the screen before.
            w.input()->focus(std::visit([](auto const& screen) -> screens::Field const& {
                                 if constexpr (requires { screen.email_field; }) {
                                     return screen.email_field;
                                 } else {
                                     return screen.code;
                                 }
                             }, s.screen()).read(vcx).focus_handle,
                             vcx);
            // Made in the same update as the focus, so the field has the keyboard right up to the
            // change and the view has to take it back.
            change(s, w, vcx);
        });
        cx.run_until_parked();
        // The handle is copied before the window is asked, so the check does not read the view
        // during the window's update.
        auto const own = state().focus_handle();
        bool const held = in_view([&](vorn::Window& w, vorn::App&) { return w.input()->is_focused(own); });
        EXPECT_TRUE(held) << "screen " << state().screen().index();
    }
}

TEST_F(SignInView, AnExchangeRefusedWith401ShowsTheTicketSentence)
{
    // The password screen is opened first so that there is a screen other than the entry to stay
    // on. The refusal is set after it, to be cleared by the ticket sign-in.
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
        s.ask_for_password("ada@example.com", std::nullopt, w, vcx);
        s.set_refusal(Refusal::interrupted());
        s.open_provider(screens::Provider::Google, w, vcx);
    });
    auto state_text = pending_state();
    // The state is the right one, so the view lets the ticket through, but the service does not
    // know "unknown" and refuses the exchange.
    act([&](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.sign_in_with_ticket("unknown", state_text, w, vcx); });
    EXPECT_FALSE(state().refusal()) << "the ticket sign-in takes the password screen's refusal away";
    ASSERT_TRUE(idle_again());
    ASSERT_TRUE(state().refusal());
    // The service's 401 is shown as the same kind of refusal as a link that the view turns away
    // itself.
    EXPECT_EQ(state().refusal()->kind(), Refusal::Kind::Ticket);
    EXPECT_EQ(state().screen().index(), 2u) << "the screen stays";
    EXPECT_TRUE(seen.empty());
}

}  // namespace

namespace {

// Adds typing into fields to the sign-in fixture, for tests that go through the screens' own
// submit methods instead of calling attempt() directly.
class SignInScreens : public SignInView {
protected:
    // Sets the text and emits Changed by hand, as the screens act on that event. The queue is run
    // so that filtering and clearing of messages are done on return.
    void type_into(screens::Field const& field, std::string_view text)
    {
        cx.update([&](vorn::App& app) {
            field.update(app, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& fcx) {
                f.set_text(text, fcx);
                fcx.emit(ui::text_field::TextFieldEvent::Changed);
            });
        });
        cx.run_until_parked();
    }
    // Reads what the field holds now, which may be less than was typed when the screen filters its
    // input.
    std::string text_of(screens::Field const& field)
    {
        return cx.read_entity(field, [](ui::text_field::TextField const& f, vorn::App&) { return std::string(f.content.text.view()); });
    }
    // Works only while the entry screen is shown; std::get throws on another one.
    screens::entry::Entry const& entry() { return std::get<screens::entry::Entry>(state().screen()); }
};

TEST_F(SignInScreens, TheEntryChecksTheAddressBeforeAnyRequest)
{
    struct Case {
        char const* typed;
        std::optional<std::string_view> error;
    };
    // Nothing but spaces counts as empty and gets the first message. An address with a leading
    // space is not blank and not trimmed either, so it is refused as malformed.
    Case const cases[] = {
        {"", "Please enter your email address"},
        {"   ", "Please enter your email address"},
        {"ada", "Please enter a valid email address"},
        {" ada@example.com", "Please enter a valid email address"},
        {"ada@example", "Please enter a valid email address"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.typed);
        type_into(entry().email_field, c.typed);
        act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.submit_entry(w, vcx); });
        EXPECT_EQ(entry().email_error, c.error);
        // The check is made on the spot: no attempt starts, so no waiting is needed before looking
        // at the message.
        EXPECT_FALSE(state().work().is_running());
        // An edit takes the message away without checking again.
        type_into(entry().email_field, "x");
        // "x" is no valid address either, so the message would come back at once if an edit
        // checked the text again. It is due only at the next submit.
        EXPECT_FALSE(entry().email_error);
    }
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/auth/email-code/send").empty());
}

TEST_F(SignInScreens, AnAddressLeadsToTheCodeScreenWhoseFieldKeepsSixDigits)
{
    type_into(entry().email_field, "ada@example.com");
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.submit_entry(w, vcx); });
    EXPECT_EQ(state().work().kind(), AttemptKind::LookUp);
    ASSERT_TRUE(idle_again());
    // Points into the view's current screen. It stays good through the rest of the test because
    // the code screen is not left before the sign-in.
    auto const* code = std::get_if<screens::email_code::EmailCode>(&state().screen());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->email, "ada@example.com");
    EXPECT_TRUE(std::holds_alternative<screens::email_code::Waiting>(code->resend)) << "a sent code starts the countdown";

    // The screen's filter runs on Changed and writes the cleaned text back into the field: eight
    // digits with dashes end as the first six.
    type_into(code->code, "Code: 12-34-56-78");
    EXPECT_EQ(text_of(code->code), "123456");
    // A short code is not sent: it marks the field so the hint shows.
    type_into(code->code, "123");
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.submit_code(w, vcx); });
    // code_touched is the only effect of a short code; no attempt starts and nothing reaches the
    // verify path.
    EXPECT_TRUE(std::get<screens::email_code::EmailCode>(state().screen()).code_touched);
    EXPECT_FALSE(state().work().is_running());
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/auth/email-code/verify").empty());

    // The code the service sent signs in.
    std::string sent;
    {
        auto lock = service->lock();
        // The service stored the code when it answered the first submit. at() throws if none was
        // sent, so a missing request shows here.
        sent = account().email_codes.at("ada@example.com");
    }
    type_into(code->code, sent);
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.submit_code(w, vcx); });
    ASSERT_TRUE(run_until([&] { return !seen.empty(); }));
    EXPECT_EQ(seen.front().session.email, "ada@example.com");
}

TEST_F(SignInScreens, APasswordSignInRefusesAnEmptyPasswordThenSignsIn)
{
    {
        auto lock = service->lock();
        // The account's password is the one typed at the end; the text typed before it is wrong on
        // purpose.
        identity().accounts["writer@example.com"] = {"user_1", "correct horse 1", true, "Writer", std::nullopt};
    }
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) {
        // The refusal comes before the screen, since ask_for_password() keeps it. After the submit
        // it can then be seen that an empty password clears nothing, because no attempt is
        // started.
        s.set_refusal(Refusal::interrupted());
        s.ask_for_password("writer@example.com", std::nullopt, w, vcx);
        s.submit_password(w, vcx);
    });
    // The pointer is used to the end of the test. That holds because a refused password leaves the
    // same screen in place.
    auto const* shown = std::get_if<screens::password::Password>(&state().screen());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->password_touched);
    EXPECT_TRUE(state().refusal()) << "an empty submit leaves the refusal";
    EXPECT_FALSE(state().work().is_running());

    type_into(shown->password_field, "wrong");
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.submit_password(w, vcx); });
    // A non-empty password is not judged in the view: the attempt starts, and the refusal comes
    // back from the sign-in service.
    EXPECT_EQ(state().work().kind(), AttemptKind::PasswordSignIn);
    ASSERT_TRUE(idle_again());
    ASSERT_TRUE(state().refusal());
    EXPECT_EQ(state().refusal()->kind(), Refusal::Kind::Firebase);
    EXPECT_EQ(text_of(shown->password_field), "wrong") << "a refusal keeps what was typed";

    // Replaces the wrong password on the same screen, so this also proves that a refused attempt
    // does not block the next.
    type_into(shown->password_field, "correct horse 1");
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.submit_password(w, vcx); });
    ASSERT_TRUE(run_until([&] { return !seen.empty(); }));
    EXPECT_EQ(seen.front().session.email, "writer@example.com");
}

TEST_F(SignInScreens, TheToggleShowsAndHidesOnlyASecretField)
{
    act([](SignIn& s, vorn::Window& w, vorn::Context<SignIn>& vcx) { s.ask_for_password("writer@example.com", std::nullopt, w, vcx); });
    auto const& shown = std::get<screens::password::Password>(state().screen());
    // Builds the toggle for a field and calls its click handler directly, so no layout or mouse
    // position is involved.
    auto click = [&](screens::Field const& field) {
        in_view([&](vorn::Window& w, vorn::App& app) {
            auto toggle = screens::password_toggle(field, false, app);
            (*toggle.on_click)(vorn::ClickEvent{}, w, app);
        });
    };
    // The flag has three states: true hides the text, false shows it, and nullopt marks a field
    // that is not a secret one at all.
    auto secret = [&](screens::Field const& field) {
        return cx.read_entity(field, [](ui::text_field::TextField const& f, vorn::App&) { return f.content.secret; });
    };
    EXPECT_EQ(secret(shown.password_field), true);
    click(shown.password_field);
    EXPECT_EQ(secret(shown.password_field), false);
    click(shown.password_field);
    EXPECT_EQ(secret(shown.password_field), true);
    // A click on a toggle for the e-mail field must leave nullopt alone; writing true or false
    // there would turn it into a secret field.
    click(shown.email_field);
    EXPECT_EQ(secret(shown.email_field), std::nullopt);
}

}  // namespace
}  // namespace sign_in_test
