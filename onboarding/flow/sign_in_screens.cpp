// The sign-in screens' fields and what the writer's edits, blurs and submits do with them.

#include <chrono>
#include <string>
#include <utility>

#include "onboarding/flow/sign_in.h"
#include "onboarding/flow/log_target.h"
#include "onboarding/screens/address.h"
#include "onboarding/screens/code_rules.h"
#include "onboarding/screens/controls.h"
#include "ui/focus_events.h"
#include "util/utf8.h"

namespace onboarding {

namespace {

using screens::Field;
using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;

// Copies the text out of the field, so the result stays usable after the field is edited or its
// screen is replaced.
std::string text_of(Field const& field, vorn::App const& app) { return std::string(field.read(app).content.text.view()); }

// The shown screen of kind S and the password its field holds, when a submit may go ahead: none
// while an attempt is under way, on another screen, or while the field is empty, which marks it
// touched so that it says a password is required.
template <typename S, typename Screen, typename V>
std::optional<std::pair<S*, std::string>> password_to_submit(Screen& shown, bool busy, vorn::Context<V>& cx)
{
    // The pointer leads into the variant passed as shown, so it is good only until another screen
    // is put there. Callers use it at once and copy what later work needs.
    auto* screen = std::get_if<S>(&shown);
    if (busy || !screen) {
        return std::nullopt;
    }
    // The password is taken exactly as typed: nothing is trimmed, so one made of spaces counts as
    // filled in.
    std::string password = text_of(screen->password_field, cx);
    if (password.empty()) {
        screen->password_touched = true;
        cx.notify();
        return std::nullopt;
    }
    return std::pair{screen, std::move(password)};
}

// Both texts go through from_static, so pass string literals, as the callers here do, and not
// views of a temporary string.
Field plain_field(std::string_view label, std::string_view placeholder, vorn::App& app)
{
    return app.new_entity<TextField>([&](vorn::Context<TextField>& cx) {
        TextField field(util::SharedString::from_static(label), cx);
        field.placeholder = util::SharedString::from_static(placeholder);
        field.appearance = false;
        return field;
    });
}

}  // namespace

screens::entry::Entry SignIn::entry_screen(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    screens::entry::Entry entry;
    entry.email_field = plain_field("Email address", "Enter your email address", cx);
    entry.email_events = cx.subscribe_in(entry.email_field, window,
                                         [](SignIn& view, Field const&, TextFieldEvent const& event, vorn::Window& window,
                                            vorn::Context<SignIn>& cx) {
                                             auto* shown = std::get_if<screens::entry::Entry>(&view.screen_);
                                             // An edit only takes the old error away. The new text
                                             // is not judged until the field loses focus or is
                                             // submitted, so the writer isn't corrected in the
                                             // middle of typing.
                                             if (event == TextFieldEvent::Changed && shown && shown->email_error) {
                                                 shown->email_error.reset();
                                                 cx.notify();
                                             } else if (event == TextFieldEvent::Submit) {
                                                 view.submit_entry(window, cx);
                                             }
                                         });
    entry.email_blur = ui::focus_events::after_blur(entry.email_field.read(cx).focus_handle, window, cx,
                                                    [](SignIn& view, vorn::Window&, vorn::Context<SignIn>& cx) {
                                                        auto* shown = std::get_if<screens::entry::Entry>(&view.screen_);
                                                        if (!shown) {
                                                            return;
                                                        }
                                                        std::string const text = text_of(shown->email_field, cx);
                                                        shown->email_error.reset();
                                                        // Leaving an empty field is no error here; only
                                                        // submit_entry asks for the missing address. The
                                                        // reset above means an address since put right loses
                                                        // its message on blur.
                                                        if (!text.empty() && !screens::is_email(text)) {
                                                            shown->email_error = "Please enter a valid email address";
                                                        }
                                                        cx.notify();
                                                    });
    return entry;
}

// Checks the address, then lets the answer to the look-up choose the next screen: a code request
// leads to the code screen, anything else to a password. Does nothing while an attempt is under
// way or when another screen is shown.
void SignIn::submit_entry(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    auto* entry = std::get_if<screens::entry::Entry>(&screen_);
    if (busy() || !entry) {
        return;
    }
    std::string const typed = text_of(entry->email_field, cx);
    // Emptiness is decided on the trimmed text, so three spaces get the "enter your email address"
    // message, not the "valid" one. The trimmed form is also what is looked up and passed on to
    // the next screen.
    std::string email(util::utf8::trim_white_space(typed));
    entry->email_error.reset();
    if (email.empty()) {
        entry->email_error = "Please enter your email address";
    } else if (!screens::is_email(typed)) {
        entry->email_error = "Please enter a valid email address";
    }
    // Notifies before the early return, so the view is redrawn both when an error was set and when
    // an old one was cleared.
    cx.notify();
    if (entry->email_error) {
        return;
    }
    // Each of the two callbacks holds its own copy of the address. The first moves its copy into
    // the request, and the second still needs one when the answer arrives.
    attempt(
        AttemptKind::LookUp,
        [client = client_, email]() mutable { return flow::continue_with_email(std::move(client), std::move(email)); },
        [email](SignIn& view, flow::EmailAnswer answer, vorn::Window& window, vorn::Context<SignIn>& cx) {
            if (auto* request = std::get_if<api::auth_email::CodeRequest>(&answer)) {
                // True when the address is the one submit_new_account recorded after creating an
                // account in this view, so the code screen is told it is finishing a sign-up. With
                // no such record, or another address, it is false.
                bool const finishing = view.signed_up_email_ == email;
                view.ask_for_code(email, *request, finishing, window, cx);
            } else {
                // std::get throws if the answer holds neither alternative, so a new kind of
                // EmailAnswer needs its own branch here.
                view.ask_for_password(email, std::get<flow::LookUpAnswer>(std::move(answer)), window, cx);
            }
        },
        window, cx);
}

// Builds the code screen with its field, handlers and resend state. A wait of zero or less lets
// the writer ask for another code at once; a longer one starts the countdown in waiting.
screens::email_code::EmailCode SignIn::code_screen(std::string email, bool finishing_sign_up, bool code_sent,
                                                   runtime::Duration wait, vorn::Window& window, vorn::Context<SignIn>& cx)
{
    screens::email_code::EmailCode screen;
    screen.email = std::move(email);
    screen.finishing_sign_up = finishing_sign_up;
    screen.code_sent = code_sent;
    screen.code = plain_field("Verification code", "Enter verification code", cx);
    screen.code_events = cx.subscribe_in(screen.code, window,
                                         [](SignIn& view, Field const&, TextFieldEvent const& event, vorn::Window& window,
                                            vorn::Context<SignIn>& cx) {
                                             if (event == TextFieldEvent::Changed) {
                                                 view.code_edited(window, cx);
                                             } else if (event == TextFieldEvent::Submit) {
                                                 view.submit_code(window, cx);
                                             }
                                         });
    screen.code_blur = ui::focus_events::after_blur(screen.code.read(cx).focus_handle, window, cx,
                                                    [](SignIn& view, vorn::Window&, vorn::Context<SignIn>& cx) {
                                                        if (auto* shown = std::get_if<screens::email_code::EmailCode>(&view.screen_)) {
                                                            // Once the field has been left, the screen may
                                                            // complain about an incomplete code. submit_code
                                                            // sets the same flag when the code is too short.
                                                            shown->code_touched = true;
                                                            cx.notify();
                                                        }
                                                    });
    screen.resend = waiting(wait, window, cx);
    return screen;
}

// Gives the state that holds back another resend: Ready when there is nothing to wait for,
// otherwise Waiting with a task that turns it into Ready at the deadline. The caller must store
// the result in the shown screen, since the Waiting value owns that task.
screens::email_code::Resend SignIn::waiting(runtime::Duration wait, vorn::Window& window, vorn::Context<SignIn>& cx)
{
    if (wait <= runtime::Duration::zero()) {
        return screens::email_code::Ready{};
    }
    // The deadline is a fixed instant, not a count of ticks, so a timer that fires late does not
    // lengthen the wait.
    runtime::Instant const until = screens::email_code::deadline(cx.background_executor().now(), wait);
    auto ticker = cx.spawn_in(window, [until](vorn::WeakEntity<SignIn> self, vorn::AsyncWindowContext acx) -> vorn::Task<void> {
        for (;;) {
            runtime::Instant const now = acx.app().background_executor().now();
            // The sleep is worked out afresh on each round from the time still left, and the clock
            // is read just before it.
            co_await acx.app().background_executor().timer(screens::email_code::next_sleep(until, now));
            bool done = false;
            auto alive = acx.update([&](vorn::Window&, vorn::App& app) {
                return self.update(app, [&](SignIn& view, vorn::Context<SignIn>& cx) {
                    // The clock is read again after the sleep, so an early wake-up only redraws
                    // and goes round once more. The flag is set by reference from inside the
                    // update and ends the loop below.
                    done = cx.background_executor().now() >= until;
                    auto* shown = std::get_if<screens::email_code::EmailCode>(&view.screen_);
                    if (done && shown) {
                        // Replacing the state drops this very task: it is detached first.
                        if (auto* waiting = std::get_if<screens::email_code::Waiting>(&shown->resend)) {
                            std::move(waiting->ticker).detach();
                        }
                        shown->resend = screens::email_code::Ready{};
                    }
                    // Notifies on every round, not just the last, so the time left on the screen
                    // is redrawn as it runs down.
                    cx.notify();
                });
            });
            // The outer result fails when the window can't be reached and the inner one when the
            // view is gone. Either ends the task, as does reaching the deadline.
            if (!alive || !*alive || done) {
                co_return;
            }
        }
    });
    return screens::email_code::Waiting{until, std::move(ticker)};
}

void SignIn::code_edited(vorn::Window&, vorn::Context<SignIn>& cx)
{
    auto* screen = std::get_if<screens::email_code::EmailCode>(&screen_);
    if (!screen) {
        return;
    }
    std::string const text = text_of(screen->code, cx);
    std::string const digits = screens::email_code::code_digits(text);
    // Writes back only when something was filtered out. Text that is already clean is left alone,
    // so a write that itself reports a change does not go on causing further writes.
    if (digits != text) {
        screen->code.update(cx, [&](TextField& field, vorn::Context<TextField>& fcx) { field.set_text(digits, fcx); });
    }
    // A refusal was about the code as it stood before, so any edit removes it, even one whose
    // characters were all filtered out.
    if (refusal_) {
        refusal_.reset();
        cx.notify();
    }
}

void SignIn::submit_code(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    auto* screen = std::get_if<screens::email_code::EmailCode>(&screen_);
    if (busy() || !screen) {
        return;
    }
    std::string code = text_of(screen->code, cx);
    // Nothing is sent unless the code has exactly six characters: "12345" only marks the field
    // touched and redraws.
    if (code.size() != 6) {
        screen->code_touched = true;
        cx.notify();
        return;
    }
    // The address is copied because the screen stays up during the check and still needs it. The
    // code is a local copy already, so it can be moved.
    attempt(
        AttemptKind::CodeCheck,
        [client = client_, firebase = firebase_, email = screen->email, code = std::move(code)]() mutable {
            return flow::verify_code(std::move(client), std::move(firebase), std::move(email), std::move(code));
        },
        [](SignIn& view, flow::SignedInAnswer answer, vorn::Window& window, vorn::Context<SignIn>& cx) {
            view.signed_in(std::move(answer), window, cx);
        },
        window, cx);
}

void SignIn::resend_code(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    auto* screen = std::get_if<screens::email_code::EmailCode>(&screen_);
    // A resend starts only from Ready. The first press puts Sending in place at the end of this
    // method, so a second press returns here, as does one made during the countdown.
    if (busy() || !screen || !std::holds_alternative<screens::email_code::Ready>(screen->resend)) {
        return;
    }
    refusal_.reset();
    // The request gets copies of the client and address, so work on the runtime does not reach
    // into the view. The result is applied later, inside the window's update.
    auto call = api::on_runtime(cx.global<api::GlobalRuntime>().runtime,
                                [client = client_, email = screen->email] { return client.send_email_code(email); });
    auto task = cx.spawn_in(window, [call = std::move(call)](vorn::WeakEntity<SignIn> self, vorn::AsyncWindowContext acx) mutable
                                        -> vorn::Task<void> {
        auto outcome = co_await api::joined(std::move(call));
        auto applied = acx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](SignIn& view, vorn::Context<SignIn>& cx) {
                auto* shown = std::get_if<screens::email_code::EmailCode>(&view.screen_);
                if (!shown) {
                    return;
                }
                // The send's own task is the one being replaced below.
                if (auto* sending = std::get_if<screens::email_code::Sending>(&shown->resend)) {
                    std::move(sending->task).detach();
                }
                // The result has two layers. The outer one fails when the call never finished, the
                // inner one when the service answered with an error. Both make the resend Ready
                // again, so the writer can retry, and leave a refusal to show.
                if (!outcome) {
                    util::log::error(flow::log_target, "sending the code again stopped: {}", outcome.error());
                    shown->resend = screens::email_code::Ready{};
                    view.refusal_ = refusal::Refusal::interrupted();
                } else if (!*outcome) {
                    // Logging has to come before the refusal is stored, because storing it moves
                    // the error out of the outcome.
                    util::log::warn(flow::log_target, "sending the code again failed: {}", refusal::Refusal::service(outcome->error()).debug());
                    shown->resend = screens::email_code::Ready{};
                    view.refusal_ = refusal::Refusal::service(std::move(outcome->error()));
                } else if ((*outcome)->sent) {
                    // A new code was sent, so the old digits are cleared. The touched flag is
                    // cleared with them, or the emptied field would at once be shown as
                    // incomplete.
                    shown->code.update(cx, [](TextField& field, vorn::Context<TextField>& fcx) { field.set_text("", fcx); });
                    shown->code_touched = false;
                    shown->resend = view.waiting(screens::email_code::resent_wait, window, cx);
                } else {
                    // The service answered without sending. The typed code stays, no refusal is
                    // shown and no countdown starts.
                    shown->resend = screens::email_code::Ready{};
                }
                cx.notify();
            });
        });
        if (!applied || !*applied) {
            util::log::debug(flow::log_target, "the sign-in screen closed while a code was sent");
        }
    });
    // The screen owns the task through Sending, which is why the task detaches itself before it
    // replaces that state.
    screen->resend = screens::email_code::Sending{std::move(task)};
    cx.notify();
}

// Moves the writer to a password for the address already in hand. It calls look_up directly,
// unlike submit_entry, so the answer always leads to ask_for_password and never to a code.
void SignIn::continue_with_password(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    auto email = pending_email();
    // Without an address there is nothing to look up, so the writer starts again from the entry
    // screen.
    if (!email) {
        show(entry_screen(window, cx), window, cx);
        return;
    }
    attempt(
        AttemptKind::LookUp, [client = client_, email = *email]() mutable { return flow::look_up(std::move(client), std::move(email)); },
        [email = *email](SignIn& view, flow::LookUpAnswer answer, vorn::Window& window, vorn::Context<SignIn>& cx) {
            view.ask_for_password(email, std::move(answer), window, cx);
        },
        window, cx);
}

template <typename S>
S SignIn::password_screen(std::string email, bool email_disabled, vorn::Window& window, vorn::Context<SignIn>& cx)
{
    S screen;
    // The field is made before the address is moved into the screen; the other way round it would
    // be given a moved-from string.
    screen.email_field = screens::email_field(email, email_disabled, cx);
    screen.email = std::move(email);
    screen.password_field = screens::password_field(cx);
    screen.password_events = cx.subscribe_in(screen.password_field, window,
                                             [](SignIn& view, Field const&, TextFieldEvent const& event, vorn::Window& window,
                                                vorn::Context<SignIn>& cx) {
                                                 if (event != TextFieldEvent::Submit) {
                                                     return;
                                                 }
                                                 // Chosen at compile time, and every S other than
                                                 // Password takes the second branch, so a third kind
                                                 // of screen would need a case of its own.
                                                 if constexpr (std::is_same_v<S, screens::password::Password>) {
                                                     view.submit_password(window, cx);
                                                 } else {
                                                     view.submit_new_account(window, cx);
                                                 }
                                             });
    screen.password_blur = ui::focus_events::after_blur(screen.password_field.read(cx).focus_handle, window, cx,
                                                        [](SignIn& view, vorn::Window&, vorn::Context<SignIn>& cx) {
                                                            if (auto* shown = std::get_if<S>(&view.screen_)) {
                                                                shown->password_touched = true;
                                                                cx.notify();
                                                            }
                                                        });
    return screen;
}

// The template's body is in this source file, so code elsewhere can link only to the kinds
// instantiated here. A new S needs its own line.
template screens::password::Password SignIn::password_screen(std::string, bool, vorn::Window&, vorn::Context<SignIn>&);
template screens::create_account::CreateAccount SignIn::password_screen(std::string, bool, vorn::Window&,
                                                                        vorn::Context<SignIn>&);

// Has no password field and no subscriptions of its own, so nothing typed here is handled in this
// file. The address field is always passed as not disabled.
screens::password_reset::PasswordReset SignIn::reset_screen(std::string email, bool set_up, vorn::Window&,
                                                            vorn::Context<SignIn>& cx)
{
    screens::password_reset::PasswordReset screen;
    screen.email_field = screens::email_field(email, false, cx);
    screen.email = std::move(email);
    screen.set_up = set_up;
    return screen;
}

void SignIn::submit_password(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    auto submit = password_to_submit<screens::password::Password>(screen_, busy(), cx);
    if (!submit) {
        return;
    }
    // These names refer into submit, and screen is a pointer to the shown screen. The callbacks
    // therefore capture the address and password themselves, not the pointer, since they may run
    // after the screen has changed.
    auto& [screen, password] = *submit;
    attempt(
        AttemptKind::PasswordSignIn,
        [firebase = firebase_, client = client_, email = screen->email, password = std::move(password)]() mutable {
            return flow::sign_in_with_password(std::move(firebase), std::move(client), std::move(email), std::move(password));
        },
        [email = screen->email](SignIn& view, flow::PasswordAnswer answer, vorn::Window& window, vorn::Context<SignIn>& cx) {
            if (auto* session = std::get_if<flow::SignedInAnswer>(&answer)) {
                view.signed_in(std::move(*session), window, cx);
            } else {
                // The password attempt can end in a request for a code instead of a session. The
                // code screen is then opened as finishing a sign-up, whatever address was recorded
                // earlier.
                view.ask_for_code(email, std::get<api::auth_email::CodeRequest>(answer), true, window, cx);
            }
        },
        window, cx);
}

void SignIn::submit_new_account(vorn::Window& window, vorn::Context<SignIn>& cx)
{
    auto submit = password_to_submit<screens::create_account::CreateAccount>(screen_, busy(), cx);
    if (!submit) {
        return;
    }
    auto& [screen, password] = *submit;
    attempt(
        AttemptKind::AccountCreation,
        [firebase = firebase_, email = screen->email, password = std::move(password)]() mutable {
            return flow::create_account(std::move(firebase), std::move(email), std::move(password));
        },
        [email = screen->email](SignIn& view, flow::Sent, vorn::Window& window, vorn::Context<SignIn>& cx) {
            // Recorded before the code screen is shown. If the writer goes back and enters the
            // same address again, submit_entry compares it with this and still treats the code as
            // finishing the sign-up.
            view.set_signed_up_email(email);
            // The code is marked as not yet sent and the wait is zero, so waiting returns Ready
            // and the writer can request a code immediately.
            view.show(view.code_screen(email, true, false, runtime::Duration::zero(), window, cx), window, cx);
        },
        window, cx);
}

}  // namespace onboarding
