// The dialog that changes the sign-in address.

#include "workspace/settings/profile/email_change.h"

#include <fmt/format.h>

#include "api/auth_refusal.h"
#include "auth/text.h"
#include "vorn/elements/text.h"
#include "theme/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/field.h"
#include "ui/input.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/account/names.h"
#include "connection/on_main.h"

namespace workspace::settings::profile::email_change {

namespace {

using api::auth_refusal::AuthRefusal;
using ui::button::Button;
using ui::button::ButtonVariant;
using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;
using util::SharedString;

// Runs the email change as a dialog with three steps: an address is sent to the service, a code is
// checked, and the result is shown. Field events and button clicks lead to the same methods, which
// start a request and park its task in pending_. While pending_ is set, send_code, verify, back
// and close do nothing. When a request ends, its coroutine clears pending_, then moves step_ on or
// stores a sentence in error_. The owner learns of the outcome through emitted events, and render
// draws from these members alone.
constexpr std::string_view email_change_log = "workspace::settings::profile::email_change";
constexpr std::string_view went_wrong = "Something went wrong. Please try again.";

// Picks the sentence in two stages: two raw rejection codes are matched first, then the kind that
// AuthRefusal derives from the rejection. Whatever neither stage names ends at went_wrong.
std::string_view refusal_of(api::Rejection const& rejection)
{
    // Both codes give the same sentence, so the text does not tell whether the address belongs to
    // an account. The test has to come before the switch, where UserNotFound and UserExists only
    // get the general sentence.
    if (rejection.code && (*rejection.code == "user_not_found" || *rejection.code == "user_already_exists")) {
        return "We couldn't use that email address. Try another email.";
    }
    switch (AuthRefusal::of(rejection).kind()) {
    case AuthRefusal::InvalidCode: return "That code is invalid or expired. Check the code and try again.";
    case AuthRefusal::TooManyCodeAttempts: return "Too many attempts. Request a new code.";
    case AuthRefusal::InvalidEmail: return "Please enter a valid email address.";
    case AuthRefusal::EmailRateLimited: return "Too many emails sent. Please wait a few minutes before requesting another.";
    case AuthRefusal::EmailDeliveryUnavailable: return "Email delivery is temporarily unavailable. Please try again later.";
    case AuthRefusal::SessionExpired: return "Your session has expired. Please sign in again.";
    case AuthRefusal::SessionRevoked: return "Your session has been revoked. Please sign in again.";
    case AuthRefusal::AccountMismatch: return "Use the account matching the email address you entered, or change email address.";
    case AuthRefusal::RateLimited: return "Too many attempts. Please wait a moment before trying again.";
    case AuthRefusal::ServiceUnavailable: return "Authentication service temporarily unavailable. Please try again.";
    // These kinds are listed instead of using a default label, so a compiler that warns about
    // unhandled enumerators can point out a new kind.
    case AuthRefusal::UserNotFound:
    case AuthRefusal::UserExists:
    case AuthRefusal::Other: break;
    }
    return went_wrong;
}

}  // namespace

std::string normalized_address(std::string_view text)
{
    return account::lower_case(util::utf8::trim_white_space(text));
}

std::string refusal_sentence(connection::RequestError const& error)
{
    // A null pointer here means the failure did not come from the API, and the error's own message
    // is used unchanged.
    auto const* api_error = error.api_error();
    if (!api_error) {
        return error.message();  // a sign-in error, or the request stopped
    }
    switch (api_error->kind()) {
    case api::ApiError::Kind::Transport: return "Unable to connect. Please check your internet connection and try again.";
    case api::ApiError::Kind::Decode: return std::string(went_wrong);
    case api::ApiError::Kind::Rejected: break;
    }
    // Rejected breaks out of the switch to this line. The rejection is dereferenced without a
    // test, so it has to be present for that kind.
    return std::string(refusal_of(*api_error->rejection()));
}

// Builds both fields at once, although each step shows only one, so their text outlasts a move
// between steps. The subscriptions are made in the body because they need the finished field
// entities.
EmailChange::EmailChange(connection::Connection connection, SharedString account_email, vorn::Window& window,
                         vorn::Context<EmailChange>& cx)
    : connection_(std::move(connection)),
      account_email_(std::move(account_email)),
      email_field_(cx.new_entity<TextField>([](vorn::Context<TextField>& c) {
          TextField field(SharedString::from_static("New email address"), c);
          field.placeholder = SharedString::from_static("New email address");
          return field;
      })),
      code_field_(cx.new_entity<TextField>([](vorn::Context<TextField>& c) {
          TextField field(SharedString::from_static("Verification code"), c);
          field.placeholder = SharedString::from_static("123456");
          return field;
      }))
{
    // subscribe_in hands the window to the handler, which send_code needs to move the focus later.
    // The code field's handler below does without one, since verify takes no window.
    email_events_ = cx.subscribe_in(email_field_, window, [](EmailChange& dialog, vorn::Entity<TextField> const&, TextFieldEvent const& event,
                                                            vorn::Window& window, vorn::Context<EmailChange>& cx) {
        switch (event) {
        case TextFieldEvent::Changed: dialog.clear_error(cx); break;
        case TextFieldEvent::Submit: dialog.send_code(window, cx); break;
        case TextFieldEvent::Cancel: dialog.close(cx); break;
        }
    });
    code_events_ = cx.subscribe(code_field_, [](EmailChange& dialog, vorn::Entity<TextField> const& field, TextFieldEvent const& event,
                                                vorn::Context<EmailChange>& cx) {
        switch (event) {
        case TextFieldEvent::Changed: {
            std::string const typed(cx.read_entity(field).content.text.view());
            std::string const digits = auth::code_digits(typed);
            // The text is written back only when code_digits changed it, so input that is already
            // in that form is not set again.
            if (digits != typed) {
                field.update(cx, [&](TextField& f, vorn::Context<TextField>& c) { f.set_text(digits, c); });
            }
            dialog.clear_error(cx);
            break;
        }
        case TextFieldEvent::Submit: dialog.verify(cx); break;
        case TextFieldEvent::Cancel: dialog.close(cx); break;
        }
    });
    // The dialog opens on the address step, so the address field takes the focus.
    window.input()->focus(cx.read_entity(email_field_).focus_handle, cx);
}

// Notifies only when an error was showing. It runs on each Changed event of either field, and most
// keystrokes have nothing to clear.
void EmailChange::clear_error(vorn::Context<EmailChange>& cx)
{
    if (error_) {
        error_.reset();
        cx.notify();
    }
}

// Serves both the first sending and "Resend code". A resend reads the address field again, which
// still holds its text although the code step does not show it.
void EmailChange::send_code(vorn::Window& window, vorn::Context<EmailChange>& cx)
{
    if (pending_) {
        return;
    }
    std::string const address = normalized_address(cx.read_entity(email_field_).content.text.view());
    if (address.empty()) {
        error_ = SharedString::from_static("Enter a new email address.");
        cx.notify();
        return;
    }
    if (address == normalized_address(account_email_.view())) {
        error_ = SharedString::from_static("Enter a different email address.");
        cx.notify();
        return;
    }
    error_.reset();
    // The request and the coroutine below each hold their own copy of address. The one recorded in
    // sent_to_ is therefore the one that was sent, whatever the field contains by then.
    auto send = connection::run(cx, connection_, [address](api::Client const& client, std::string const& token) {
        return client.send_email_change_code(token, address);
    });
    auto task = cx.spawn_in(window, [send = std::move(send), address](vorn::WeakEntity<EmailChange> self,
                                                                     vorn::AsyncWindowContext cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(send);
        // Two results are nested here: the outer one tells whether the window could still be
        // updated, the inner one whether the dialog still existed. Both are tested below, and
        // either failing means that nothing was applied.
        auto applied = cx.update([&](vorn::Window& window, vorn::App& app) {
            return self
                .update(app,
                        [&](EmailChange& dialog, vorn::Context<EmailChange>& cx) {
                            // Cleared on success and failure alike; otherwise the buttons would
                            // stay disabled and close would go on being ignored.
                            dialog.pending_.reset();
                            if (outcome) {
                                // Set only on success, together with the step. A failed resend
                                // stays on the code step and goes on naming the address that the
                                // earlier code went to.
                                dialog.sent_to_ = address;
                                dialog.step_ = EmailChangeStep::Code;
                                window.input()->focus(cx.read_entity(dialog.code_field_).focus_handle, cx);
                            } else {
                                dialog.refused(outcome.error(), cx);
                            }
                            cx.notify();
                        })
                .has_value();
        });
        if (!applied || !*applied) {
            util::log::debug(email_change_log, "the email change closed while its code was sent");
        }
    });
    // pending_ owns the task and is also the busy flag. Which alternative it holds tells render
    // whether the sending or the verifying button shows as loading.
    pending_ = SendingCode{std::move(task)};
    cx.notify();
}

// Checks the typed code with the service and, when it is accepted, renews the session before the
// dialog reaches its last step. Pending lasts through both requests, so the dialog cannot be
// closed between them.
void EmailChange::verify(vorn::Context<EmailChange>& cx)
{
    if (pending_) {
        return;
    }
    std::string const code(cx.read_entity(code_field_).content.text.view());
    // A code of the wrong length is stopped here without a request: "12345" has size 5 and gets
    // the sentence below.
    if (code.size() != 6) {
        error_ = SharedString::from_static("Enter the 6-digit code.");
        cx.notify();
        return;
    }
    error_.reset();
    auto check = connection::run(cx, connection_, [code](api::Client const& client, std::string const& token) {
        return client.verify_email_change(token, code);
    });
    // The coroutine carries its own copy of the connection, so the renewal does not have to reach
    // into the dialog, which is held only weakly.
    auto task = cx.spawn([check = std::move(check), connection = connection_](vorn::WeakEntity<EmailChange> self,
                                                                            vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(check);
        if (outcome) {
            // The session's identity carries the address: it is renewed before the dialog says
            // "Email updated", so nothing signs in with the old one afterwards.
            std::optional<vorn::Task<connection::RequestResult<void>>> renewal;
            (void)cx.update([&](vorn::App& app) { renewal.emplace(connection::renew_session(app, connection)); });
            // renewal is filled inside cx.update because renew_session needs the App. It stays
            // empty if that update did not run, and there is then nothing to await.
            if (renewal) {
                auto renewed = co_await std::move(*renewal);
                // A failed renewal is only logged. The address has already changed at the service,
                // so outcome still counts as a success and the dialog goes on to Done.
                if (!renewed) {
                    util::log::warn(email_change_log, "the session was not renewed after the email changed: {}", renewed.error());
                }
            }
        }
        auto alive = self.update(cx, [&](EmailChange& dialog, vorn::Context<EmailChange>& cx) {
            dialog.pending_.reset();
            if (outcome) {
                std::string confirmed = normalized_address(*outcome);
                dialog.changed_to_ = confirmed.empty() ? dialog.sent_to_ : std::move(confirmed);
                dialog.step_ = EmailChangeStep::Done;
                // The event carries a copy, because the last step still shows changed_to_ after
                // the owner has handled it.
                cx.emit(EmailChangeEvent{Changed{dialog.changed_to_}});
            } else {
                // The step stays on Code, so another code can be typed or requested.
                dialog.refused(outcome.error(), cx);
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(email_change_log, "the email change closed while it was confirmed");
        }
    });
    pending_ = Verifying{std::move(task)};
    cx.notify();
}

// Logs the failure and turns it into the sentence under the field. It does not notify; both
// callers do so after it returns.
void EmailChange::refused(connection::RequestError const& error, vorn::Context<EmailChange>& cx)
{
    util::log::warn(email_change_log, "the email change was refused: {}", error);
    // An ended session is reported to the owner as well as shown. The dialog does not close itself
    // and still gets its sentence below.
    if (error.session_ended()) {
        cx.emit(EmailChangeEvent{SessionEnded{}});
    }
    error_ = SharedString(refusal_sentence(error));
}

// Returns to the address step. Neither field is cleared, so a mistyped address can be corrected
// instead of typed again.
void EmailChange::back(vorn::Window& window, vorn::Context<EmailChange>& cx)
{
    if (pending_) {
        return;
    }
    error_.reset();
    step_ = EmailChangeStep::Address;
    window.input()->focus(cx.read_entity(email_field_).focus_handle, cx);
    cx.notify();
}

// Only asks to be closed: the owner removes the dialog when it receives Closed. The request is
// dropped while pending_ is set, which also covers the Cancel event of both fields.
void EmailChange::close(vorn::Context<EmailChange>& cx)
{
    if (!pending_) {
        cx.emit(EmailChangeEvent{Closed{}});
    }
}

vorn::AnyElement EmailChange::render(vorn::Window& window, vorn::Context<EmailChange>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    bool const busy = pending_.has_value();
    bool const sending = busy && std::holds_alternative<SendingCode>(*pending_);
    bool const verifying = busy && std::holds_alternative<Verifying>(*pending_);
    // The handlers hold the dialog weakly, so an element that outlives it does not keep it alive,
    // and a late click finds nothing to update.
    auto self = cx.weak_entity();
    auto on = [self](auto f) {
        return [self, f](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
            (void)self.update(app, [&](EmailChange& dialog, vorn::Context<EmailChange>& cx) { f(dialog, window, cx); });
        };
    };
    auto button = [&](std::string_view id, std::string_view label, ButtonVariant variant, bool disabled, bool loading, auto f) {
        Button made{vorn::ElementId(SharedString(id)), SharedString(label)};
        made.variant = variant;
        made.disabled = disabled;
        made.loading = loading;
        made.on_click = on(f);
        return std::move(made).render(window, cx);
    };
    auto line = [&](std::string text) {
        return ui::type_style(vorn::div().text_color(theme.palette().text), theme::type_scale::body, theme).child(SharedString(std::move(text)));
    };
    auto field = [&](std::string_view label, vorn::Entity<TextField> const& entity) {
        ui::input::Input input(entity);
        // One error_ serves both fields, since each step draws at most one of them.
        input.invalid = error_.has_value();
        ui::field::Field made(SharedString(label), std::move(input).render(window, cx));
        made.error = error_;
        return std::move(made).render(window, cx);
    };
    auto close = [](EmailChange& dialog, vorn::Window&, vorn::Context<EmailChange>& cx) { dialog.close(cx); };
    auto send = [](EmailChange& dialog, vorn::Window& window, vorn::Context<EmailChange>& cx) { dialog.send_code(window, cx); };

    // Starts empty and is filled by the switch. The code after the switch dereferences it, so each
    // step, a new one included, has to assign a dialog.
    std::optional<ui::dialog::Dialog> dialog;
    switch (step_) {
    case EmailChangeStep::Address:
        dialog = ui::dialog::Dialog(vorn::ElementId("email-change"), SharedString::from_static("Change email"))
                     .description(SharedString::from_static("We'll send a verification code to your new email address."))
                     .child(field("New email address", email_field_))
                     .action(button("cancel-email-change", "Cancel", ButtonVariant::Secondary, busy, false, close))
                     .action(button("send-email-code", "Send code", ButtonVariant::Primary, busy, sending, send));
        break;
    case EmailChangeStep::Code:
        dialog = ui::dialog::Dialog(vorn::ElementId("email-change"), SharedString::from_static("Verify new email"))
                     .description(SharedString::from_static("Enter the verification code sent to your new email address."))
                     .child(vorn::div()
                                .flex()
                                .flex_col()
                                .gap(vorn::rems(0.75f))
                                .child(line(fmt::format("We sent a code to {}.", sent_to_)))
                                .child(field("Verification code", code_field_)))
                     .action(button("resend-email-code", "Resend code", ButtonVariant::Secondary, busy, sending, send))
                     .action(button("email-change-back", "Back", ButtonVariant::Secondary, busy, false,
                                    [](EmailChange& dialog, vorn::Window& window, vorn::Context<EmailChange>& cx) { dialog.back(window, cx); }))
                     .action(button("verify-email-code", "Verify", ButtonVariant::Primary, busy, verifying,
                                    [](EmailChange& dialog, vorn::Window&, vorn::Context<EmailChange>& cx) { dialog.verify(cx); }));
        break;
    case EmailChangeStep::Done:
        // This step is not disabled by busy: pending_ is cleared before step_ becomes Done.
        // account_email_ is the copy taken when the dialog was made, so it still names the old
        // address after the account has the new one.
        dialog = ui::dialog::Dialog(vorn::ElementId("email-change"), SharedString::from_static("Email updated"))
                     .description(SharedString::from_static("Your sign-in email was updated and your old address was notified."))
                     .child(line(fmt::format("Your sign-in email is now {}. We notified {} about the change.", changed_to_,
                                             account_email_.view())))
                     .action(button("email-change-done", "Done", ButtonVariant::Primary, false, false, close));
        break;
    }
    // While a request is under way nothing dismisses the dialog.
    if (!busy) {
        dialog = std::move(*dialog)
                     .close_label(SharedString::from_static("Close email change dialog"))
                     .on_dismiss([self](vorn::Window&, vorn::App& app) {
                         // Dismissal goes through close, which tests pending_ again, in case a
                         // request began after this frame was drawn.
                         auto alive = self.update(app, [](EmailChange& dialog, vorn::Context<EmailChange>& cx) { dialog.close(cx); });
                         if (!alive) {
                             util::log::debug(email_change_log, "the email change closed before it was dismissed");
                         }
                     });
    }
    return std::move(*dialog).render(window, cx);
}

}  // namespace workspace::settings::profile::email_change
