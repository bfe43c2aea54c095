// The sign-in view on an X server of the test's own, driven through XTEST against the stand-in as
// a writer would: a returning writer signs in by password while the service cannot e-mail codes,
// after a mistyped password is refused, and a new writer signs up with the code the service
// e-mailed.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/bridge/on_main.h"
#include "examples/sign_in/sign_in_window.h"
#include "examples/tests/x11/xtest_driver.h"
#include "onboarding/tests/standin_fixture.h"
#include "vorn/window/window.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace sign_in_window {
namespace {

using namespace std::chrono_literals;
using examples::testing::wait_until;
using examples::testing::XTestInput;
using onboarding::SignIn;
namespace screens = onboarding::screens;

// What `drive` found out, written as it goes and read by the test once the application has quit.
// When a drive stops early, the values of the last step reached remain.
struct Seen {
    bool drawn = false;
    bool next_screen = false;
    // The index of the screen's alternative in the `onboarding::Screen` variant, or 99 when the
    // view could not be read.
    std::size_t screen = 0;
    std::optional<onboarding::SignInEvent> event;
    // The sentences shown for refused steps, in order.
    std::vector<std::string> refusals;
    std::string debug;
};

// What the writer does on one screen: the field to type into and what to type.
struct Step {
    // Gives nothing while another screen is showing, which `drive` takes as "not there yet" and
    // keeps waiting.
    std::function<std::optional<screens::Field>(onboarding::Screen const&)> field;
    // Called only after the field has been clicked, so a step can type something that did not
    // exist when the steps were listed, such as a code the service makes up during the run.
    std::function<std::string()> text;
    // The variant index of the screen that should follow. The last step of each test gives 99, as
    // it should end in a recorded sign-in rather than on a further screen. It is not looked at
    // when `refused` is set.
    std::size_t next_screen;
    // The step is expected to be refused on its own screen rather than to lead on.
    bool refused = false;
};

// Plays the steps in order and returns at the first that does not get where it should, leaving the
// test to judge `seen`. The other arguments are taken by value because the coroutine outlives the
// call that starts it; `seen` is a reference, so its owner has to outlive the run.
vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput input, std::vector<Step> steps, Seen& seen)
{
    auto pause = [&](std::chrono::milliseconds ms) { return cx.background_executor().timer(ms); };
    // Runs `f` on the sign-in view inside an application update. The entities are read anew on
    // each call, so no reference to the view is held across a `co_await`, and callers supply a
    // fallback for when the update gives no value.
    auto view = [&](auto f) {
        return cx.update([&](vorn::App& app) { return f(app.read_entity(app.read_entity(opened.host).view), app); });
    };
    auto type = [&](std::string_view text) -> vorn::Task<void> {
        for (char c : text) {
            // `keycode_of` finds the key but not whether it needs Shift, so Shift is held here for
            // "@" and capitals. Step texts have to keep to those and to characters typed without
            // Shift.
            bool const shifted = c == '@' || (c >= 'A' && c <= 'Z');
            if (shifted) {
                input.key(examples::testing::shift_keycode, true);
            }
            // For printable Latin-1 characters the X keysym equals the character code, so "a"
            // (0x61) can be looked up as it is. The step through `unsigned char` keeps a negative
            // `char` from turning into a huge keysym.
            input.tap(input.keycode_of(std::uint32_t(static_cast<unsigned char>(c))));
            if (shifted) {
                input.key(examples::testing::shift_keycode, false);
            }
            co_await pause(30ms);
        }
    };
    for (Step const& step : steps) {
        std::optional<vorn::Point<vorn::Pixels>> at;
        auto where = [&] {
            // The update wraps the closure's own optional in a second one;
            // `value_or(std::nullopt)` flattens them, so a failed read, a different screen and a
            // field not yet drawn all count as no position.
            at = view([&](SignIn const& s, vorn::App& app) -> std::optional<vorn::Point<vorn::Pixels>> {
                     auto field = step.field(s.screen());
                     if (!field) {
                         return std::nullopt;
                     }
                     auto const& drawn = app.read_entity(*field).drawn();
                     if (!drawn) {
                         return std::nullopt;
                     }
                     // A point inside the first line of text: 12 pixels in from the left and half
                     // a line down. A field drawn at (300, 200) with a line height of 20 is
                     // clicked at (312, 210).
                     return vorn::Point<vorn::Pixels>{drawn->origin.x + vorn::px(12), drawn->origin.y + drawn->line_height / 2.0f};
                 }).value_or(std::nullopt);
            return at.has_value();
        };
        seen.drawn = co_await wait_until(cx, where, 20s);
        if (!seen.drawn) {
            co_return;
        }
        // A refusal line under the card's fields moves the centred card; the field's own drawing
        // is reused at its new place without a fresh record of it, so it is redrawn and read again.
        (void)view([&](SignIn const& s, vorn::App& app) {
            if (auto field = step.field(s.screen())) {
                field->update(app, [](ui::text_field::TextField&, vorn::Context<ui::text_field::TextField>& fcx) { fcx.notify(); });
            }
            return 0;
        });
        // Leaves time for the redraw just asked for, so that the `where()` below overwrites `at`
        // with the field's present place and not the one from before the card moved.
        co_await pause(200ms);
        if (!where()) {
            co_return;
        }
        // Pointer, click and typing are spaced out with pauses, since each depends on the
        // application having handled the one before: keys sent before the click has focused the
        // field would not reach it.
        input.move_to(*at);
        co_await pause(100ms);
        input.click(1);
        co_await pause(150ms);
        // The caret goes after what the field holds, so a second try adds to the first.
        input.tap(input.keycode_of(examples::testing::keysym::end));
        co_await type(step.text());
        input.tap(input.keycode_of(examples::testing::keysym::enter));
        if (step.refused) {
            bool const refused = co_await wait_until(
                cx,
                [&] {
                    // Both conditions matter: the next step types into the same field, so it must
                    // not begin while the refused attempt is still running.
                    return view([](SignIn const& s, vorn::App&) { return s.refusal().has_value() && !s.work().is_running(); })
                        .value_or(false);
                },
                10s);
            if (!refused) {
                co_return;
            }
            // The refusal can be dereferenced because the wait above has just seen it set. After a
            // timeout nothing is added, and the test's comparison of the list fails.
            seen.refusals.push_back(view([](SignIn const& s, vorn::App&) { return s.refusal()->message(); }).value_or(""));
            continue;
        }
        seen.next_screen = co_await wait_until(
            cx,
            [&] {
                // Either the expected screen or a recorded sign-in ends the wait, so a step that
                // completes the sign-in need not name a screen.
                return view([](SignIn const& s, vorn::App&) { return s.screen().index(); }).value_or(99) == step.next_screen ||
                       !cx.update([&](vorn::App& app) { return app.read_entity(opened.host).signed_in.empty(); }).value_or(true);
            },
            10s);
        // Read before the result of the wait is checked, so that a step that timed out also leaves
        // its screen and state for the failure message.
        seen.screen = view([](SignIn const& s, vorn::App&) { return s.screen().index(); }).value_or(99);
        // What the screen shows, for the failure message: the refusal and whether a step runs.
        seen.debug = view([](SignIn const& s, vorn::App&) {
                         return (s.refusal() ? s.refusal()->message() : std::string("no refusal")) +
                                (s.work().is_running() ? ", a step running" : ", idle");
                     }).value_or("");
        if (!seen.next_screen) {
            co_return;
        }
    }
    (void)co_await wait_until(
        cx, [&] { return !cx.update([&](vorn::App& app) { return app.read_entity(opened.host).signed_in.empty(); }).value_or(true); }, 10s);
    // The list is copied out within the update, so the event kept in `seen` is still there after
    // the application and its entities have gone.
    auto events =
        cx.update([&](vorn::App& app) { return app.read_entity(opened.host).signed_in; }).value_or(std::vector<onboarding::SignInEvent>{});
    if (!events.empty()) {
        seen.event = events.front();
    }
}

class SignInWindow : public onboarding_testing::SignInStandIn {
protected:
    // Blocks until the application has quit, which is why the drive may hold a reference to the
    // local `seen`.
    Seen run(std::vector<Step> steps)
    {
        vorn_linux::testing::PrivateXServer server("1000x760x24");
        EXPECT_NE(server.connection(), nullptr) << "Xvfb did not start";
        Seen seen;
        bool const driven =
            examples::testing::run_driven(server, [&](vorn::App& app, XTestInput input) -> std::optional<examples::testing::Drive> {
                app.reduced_motion = true;
                app.set_global(api::GlobalRuntime{*runtime});
                // The window sits at the origin and fills the 1000 by 760 screen. `drive` passes
                // the field's drawn position straight to `move_to`, which expects root
                // coordinates, and that works because the two origins coincide.
                auto opened = open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(1000), vorn::px(760)}}, *firebase, *client,
                                   *util::url::Url::parse(service->https_origin() + "/auth/desktop"));
                if (!opened) {
                    // Returning nothing makes `run_driven` quit and report false, so the test ends
                    // at once instead of waiting for the time limit.
                    ADD_FAILURE() << opened.error().chain_text();
                    return std::nullopt;
                }
                // The handles, input and steps are captured by value because this callback returns
                // before the drive has finished.
                return
                    [&seen, opened = *opened, input, steps](vorn::AsyncApp cx) { return drive(std::move(cx), opened, input, steps, seen); };
            });
        EXPECT_TRUE(driven);
        return seen;
    }

    static std::optional<screens::Field> entry_field(onboarding::Screen const& screen)
    {
        auto const* entry = std::get_if<screens::entry::Entry>(&screen);
        return entry ? std::optional(entry->email_field) : std::nullopt;
    }
};

TEST_F(SignInWindow, AReturningWriterSignsInByPasswordAfterAMistypedOneWhileCodesCannotBeSent)
{
    {
        // The lock is held for this block only, so it is free again before the application starts
        // to talk to the service.
        auto lock = service->lock();
        identity().accounts["writer@example.com"] = {"user_1", "correct horse 1", true, "Writer", std::nullopt};
    }
    // With sending refused, the address should lead to the password screen (index 2) and not to
    // the code screen (index 1) that the other test expects.
    script("POST", "/api/v1/auth/email-code/send", standin::Reply::refusal(503, "email_delivery_unavailable", "Later."));
    auto password_field = [](onboarding::Screen const& screen) -> std::optional<screens::Field> {
        auto const* shown = std::get_if<screens::password::Password>(&screen);
        return shown ? std::optional(shown->password_field) : std::nullopt;
    };
    // The second attempt types only what was missing: the field still holds "correct horse", the
    // caret goes to its end, and " 1" completes it to "correct horse 1", the password of the
    // account above.
    Seen seen = run({{entry_field, [] { return std::string("writer@example.com"); }, 2},
                     {password_field, [] { return std::string("correct horse"); }, 2, true},
                     {password_field, [] { return std::string(" 1"); }, 99}});
    ASSERT_TRUE(seen.drawn) << "a field was never drawn";
    // Comparing the whole list also checks the count: exactly one refusal, with this wording.
    EXPECT_EQ(seen.refusals, std::vector<std::string>{"Invalid email or password. Please check "
                                                      "your credentials and try again."});
    ASSERT_TRUE(seen.event) << "no sign-in came out; the last screen was " << seen.screen << " " << seen.debug;
    EXPECT_EQ(seen.event->session.email, "writer@example.com");
    EXPECT_EQ(seen.event->newsletter, std::nullopt) << "a returning writer's choice is not handed on";
}

TEST_F(SignInWindow, ANewWriterSignsUpWithTheCodeTheServiceSent)
{
    auto code_field = [](onboarding::Screen const& screen) -> std::optional<screens::Field> {
        auto const* shown = std::get_if<screens::email_code::EmailCode>(&screen);
        return shown ? std::optional(shown->code) : std::nullopt;
    };
    // Runs while the code field is on screen, by which time the code should have been sent. The
    // string is copied under the lock; if no code is found it is empty, so only End and Enter are
    // pressed and the sign-in does not come out.
    auto sent_code = [this] {
        auto lock = service->lock();
        auto const& codes = account().email_codes;
        auto found = codes.find("new@example.com");
        return found == codes.end() ? std::string() : found->second;
    };
    Seen seen = run({{entry_field, [] { return std::string("new@example.com"); }, 1}, {code_field, sent_code, 99}});
    ASSERT_TRUE(seen.drawn) << "a field was never drawn";
    ASSERT_TRUE(seen.event) << "no sign-in came out; the last screen was " << seen.screen << " " << seen.debug;
    EXPECT_EQ(seen.event->session.email, "new@example.com");
}

}  // namespace
}  // namespace sign_in_window
