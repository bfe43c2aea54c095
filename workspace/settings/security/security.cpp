// The Security section.

#include "workspace/settings/security/security.h"

#include <array>

#include "vorn/elements/text.h"
#include "theme/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/field.h"
#include "ui/input.h"
#include "ui/link_text.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "connection/on_main.h"
#include "workspace/settings/layout.h"
#include "workspace/settings/support.h"

namespace workspace::settings::security {

namespace {

using ui::button::Button;
using ui::button::ButtonVariant;
using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;
using util::SharedString;
using vorn::rems;

constexpr std::string_view security_log = "workspace::settings::security";
// Given both to the text field and to the field drawn around it, so the two labels cannot drift
// apart.
constexpr std::string_view field_label = "Type DELETE to confirm";

// Shown on the page itself, through problem_; the four texts after it appear under the
// confirmation field in the dialog.
constexpr std::string_view not_logged_out = "We couldn’t log you out right now. Please try again.";
constexpr std::string_view unavailable = "Account deletion is temporarily unavailable. Nothing was deleted. Please try again.";
constexpr std::string_view sign_in_again = "For your security, log out and sign back in, then return here to delete your account.";
constexpr std::string_view type_exactly = "Type DELETE exactly to confirm account deletion.";
constexpr std::string_view not_confirmed = "We couldn’t confirm your deletion request. Try again; submitting it again is safe.";

// Every button of the pane and its dialog has the kit's one medium size; only the look differs.
Button button(std::string_view id, std::string_view label, ButtonVariant variant)
{
    Button made{vorn::ElementId(SharedString(id)), SharedString(label)};
    made.variant = variant;
    return made;
}

vorn::Div body_text(vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    return ui::type_style(vorn::div().text_color(theme.palette().text_secondary), theme::type_scale::body, theme);
}

}  // namespace

// Turns the service's rejection code into the text shown under the confirmation field. For
// example, "recent_login_required" gives sign_in_again, while an unknown code gives not_confirmed.
// The result views a constant, so it may outlive `error`.
std::string_view deletion_refusal(connection::RequestError const& error)
{
    auto const* api_error = error.api_error();
    auto const* rejection = api_error ? api_error->rejection() : nullptr;
    // An error may carry no API error, no rejection or no code. None of these tells whether the
    // request was taken, so they get the text that leaves the outcome open.
    if (!rejection || !rejection->code) {
        return not_confirmed;
    }
    std::string_view const code = *rejection->code;
    if (code == "account_deletion_unavailable") {
        return unavailable;
    }
    // Two codes share one answer, since the writer has to do the same thing for both: sign in
    // again.
    if (code == "recent_login_required" || code == "authentication_failed") {
        return sign_in_again;
    }
    if (code == "confirmation_required") {
        return type_exactly;
    }
    return not_confirmed;
}

// Revokes the account's sessions, then asks the owner to log this device out. The local logout is
// emitted only after the service agreed; on a failure the writer stays signed in and sees a
// message.
void Security::log_out_everywhere(vorn::Context<Security>& cx)
{
    // The held task doubles as the busy flag, so a second click while the request runs does
    // nothing.
    if (ending_sessions_) {
        return;
    }
    // Removes the message of an earlier try, which would otherwise stand beside the new one's
    // spinner.
    problem_.reset();
    auto revoke = connection::run(cx, connection_,
                                  [](api::Client const& client, std::string const& token) { return client.revoke_sessions(token); });
    ending_sessions_ = cx.spawn([revoke = std::move(revoke)](vorn::WeakEntity<Security> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(revoke);
        auto alive = self.update(cx, [&](Security& security, vorn::Context<Security>& cx) {
            // Cleared whatever the outcome, since render keeps all three buttons disabled for as
            // long as this holds a task.
            security.ending_sessions_.reset();
            if (outcome) {
                // The other devices are signed out; this one follows.
                cx.emit(SettingsEvent::LogOut);
            } else if (outcome.error().session_ended()) {
                // An ended session is passed to the owner and sets no message here, as trying
                // again from this pane could not help.
                cx.emit(SettingsEvent::SessionEnded);
            } else {
                util::log::warn(security_log, "the sessions could not be ended: {}", outcome.error());
                security.problem_ = std::string(not_logged_out);
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(security_log, "the settings closed while the sessions ended");
        }
    });
    // Draws the buttons in their busy state now; the notify inside the task draws the outcome.
    cx.notify();
}

// Builds a new field and a new Deletion each time, so text or an error from an earlier opening
// does not come back.
void Security::open_deletion(vorn::Window& window, vorn::Context<Security>& cx)
{
    problem_.reset();
    auto field = cx.new_entity<TextField>([](vorn::Context<TextField>& field_cx) {
        return TextField(SharedString::from_static(field_label), field_cx);
    });
    auto events = cx.subscribe_in(field, window, [](Security& security, vorn::Entity<TextField> const&, TextFieldEvent const& event,
                                                   vorn::Window&, vorn::Context<Security>& cx) {
        switch (event) {
        case TextFieldEvent::Changed:
            // The message was about the text as it was last sent, so the first edit takes it away.
            if (security.deletion_) {
                security.deletion_->error.reset();
            }
            // Needed even without an error to clear: the confirm button compares the text when it
            // is drawn, so each edit calls for a new frame.
            cx.notify();
            break;
        case TextFieldEvent::Submit:
            // Takes the same path as the confirm button, but without that button's disabled state
            // in front of it. That is why request_deletion checks the text and the state itself.
            security.request_deletion(cx);
            break;
        case TextFieldEvent::Cancel:
            security.close_deletion(cx);
            break;
        }
    });
    // Focus is set before the next statement moves `field` into deletion_ and leaves this handle
    // empty.
    window.input()->focus(cx.read_entity(field).focus_handle, cx);
    // The subscription lives beside the field it listens to, so closing the dialog ends both.
    deletion_ = Deletion{std::move(field), std::move(events), Editing{}, std::nullopt};
    cx.notify();
}

// Returns a copy and not a view, because request_deletion hands the text to a request that
// outlasts the current call.
std::string Security::confirmation(vorn::App& app) const
{
    return deletion_ ? std::string(app.read_entity(deletion_->field).content.text.view()) : std::string();
}

// Sends the typed text and moves the dialog from Editing to Requesting. The answer leads on to
// Requested, or back to Editing with an error that allows another try.
void Security::request_deletion(vorn::Context<Security>& cx)
{
    if (!deletion_) {
        return;
    }
    std::string const typed = confirmation(cx);
    // Only Editing lets a request start: Requesting already has one under way, and in Requested
    // the service has accepted one.
    if (typed != confirmation_word || !std::holds_alternative<Editing>(deletion_->state)) {
        return;
    }
    deletion_->error.reset();
    // Locks the text while the request runs, so what the dialog shows stays what was sent.
    // deletion_answered unlocks it after a refusal.
    deletion_->field.update(cx, [](TextField& field, vorn::Context<TextField>& c) { field.set_disabled(true, c); });
    // `typed` is captured by value, since the request may run after this method and its local are
    // gone.
    auto request = connection::run(cx, connection_, [typed](api::Client const& client, std::string const& token) {
        return client.request_account_deletion(token, typed);
    });
    auto task = cx.spawn([request = std::move(request)](vorn::WeakEntity<Security> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(request);
        auto alive = self.update(cx, [&](Security& security, vorn::Context<Security>& cx) {
            // The code below dereferences deletion_, so an answer that finds no dialog is dropped
            // here.
            if (!security.deletion_) {
                return;
            }
            if (outcome) {
                // The dialog stays open in this state: its buttons then read "Close" and "Deletion
                // requested", and the confirm button is disabled.
                security.deletion_->state = Requested{};
                cx.emit(SettingsEvent::LogOut);
            } else if (outcome.error().session_ended()) {
                // The field stays disabled: the session is ending, there is nothing to retry here.
                security.deletion_->state = Editing{};
                cx.emit(SettingsEvent::SessionEnded);
            } else {
                util::log::warn(security_log, "the account deletion was not accepted: {}", outcome.error());
                security.deletion_->state = Editing{};
                // Stored as text, so the next frame shows it under the field and marks the input
                // as invalid.
                security.deletion_->error = std::string(deletion_refusal(outcome.error()));
                security.deletion_answered(cx);
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(security_log, "the settings closed while the deletion was requested");
        }
    });
    // Requesting owns the task, so the state can change only once the task has been spawned. It
    // must change, as this state is what blocks a second request and the closing of the dialog.
    deletion_->state = Requesting{std::move(task)};
    cx.notify();
}

void Security::deletion_answered(vorn::Context<Security>& cx)
{
    if (deletion_) {
        deletion_->field.update(cx, [](TextField& field, vorn::Context<TextField>& c) { field.set_disabled(false, c); });
    }
}

// Ignores the call while a request is under way, so the dialog is still there to show the answer.
// It works in Editing and in Requested alike; closing after acceptance does not withdraw the
// request.
void Security::close_deletion(vorn::Context<Security>& cx)
{
    if (!deletion_ || std::holds_alternative<Requesting>(deletion_->state)) {
        return;
    }
    // Drops the field, its subscription, the state and any error in one step.
    deletion_.reset();
    cx.notify();
}

vorn::AnyElement Security::render_row(std::string_view title, std::string_view description, vorn::AnyElement button, bool last,
                                      vorn::App& app)
{
    return vorn::into_any_element(layout::row(last, app)
                                      .child(layout::row_copy(SharedString(title), SharedString(description), app))
                                      .child(std::move(button)));
}

// Builds the page from the current state on each call: the card with three rows, then the problem
// text if there is one, then the dialog if deletion_ is set.
vorn::AnyElement Security::render(vorn::Window& window, vorn::Context<Security>& cx)
{
    bool const busy = ending_sessions_.has_value();
    auto self = cx.weak_entity();
    // Wraps a handler so that it reaches the pane through a weak handle. A button left from an
    // earlier frame thus does not keep the pane alive, and a click after the pane is gone has no
    // effect.
    auto on = [self](auto f) {
        return [self, f](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
            (void)self.update(app, [&](Security& security, vorn::Context<Security>& cx) { f(security, window, cx); });
        };
    };

    Button log_out = button("log-out", "Log out", ButtonVariant::Secondary);
    // All three buttons are disabled while the sessions are being ended, so neither a plain logout
    // nor a deletion can be started from here in the meantime. Only the button that began it shows
    // as loading.
    log_out.disabled = busy;
    // Needs no request from this pane: the owner is simply told to log out, the same event that a
    // successful revoke sends.
    log_out.on_click = on([](Security&, vorn::Window&, vorn::Context<Security>& cx) { cx.emit(SettingsEvent::LogOut); });
    Button everywhere = button("log-out-everywhere", "Log out", ButtonVariant::Danger);
    everywhere.disabled = busy;
    everywhere.loading = busy;
    everywhere.on_click = on([](Security& security, vorn::Window&, vorn::Context<Security>& cx) { security.log_out_everywhere(cx); });
    Button delete_account = button("delete-account", "Delete account", ButtonVariant::Danger);
    delete_account.disabled = busy;
    delete_account.on_click = on([](Security& security, vorn::Window& window, vorn::Context<Security>& cx) {
        security.open_deletion(window, cx);
    });

    vorn::Div content =
        vorn::div()
            .flex()
            .flex_col()
            .gap(rems(0.75f))
            .child(layout::card(SharedString::from_static("Security settings"), cx)
                       .child(render_row("Log out of this device", "Log out of the device you’re currently using",
                                         std::move(log_out).render(window, cx), false, cx))
                       .child(render_row("Log out of all devices",
                                         "Log out of all active sessions across all devices, including this one",
                                         std::move(everywhere).render(window, cx), false, cx))
                       .child(render_row("Delete account",
                                         "Permanently delete your account and all the content you own",
                                         std::move(delete_account).render(window, cx), true, cx)));
    if (problem_) {
        theme::Theme const& theme = theme::ActiveTheme::theme(cx);
        content = std::move(content).child(
            ui::type_style(vorn::div().id("security-problem").text_color(theme.palette().danger_text), theme::type_scale::small, theme)
                .child(SharedString(*problem_)));
    }
    vorn::Div page = layout::page(SharedString::from_static("Security"), cx).child(std::move(content));
    if (deletion_) {
        page = std::move(page).child(render_deletion(window, cx));
    }
    return vorn::into_any_element(std::move(page));
}

// Requires deletion_ to be set, as it is dereferenced without a check; render calls this only
// inside such a check.
vorn::AnyElement Security::render_deletion(vorn::Window& window, vorn::Context<Security>& cx)
{
    bool const requesting = std::holds_alternative<Requesting>(deletion_->state);
    bool const requested = std::holds_alternative<Requested>(deletion_->state);
    auto self = cx.weak_entity();

    // After acceptance there is nothing left to cancel, so the same button turns into a way to
    // close the dialog.
    Button cancel = button("cancel-deletion", requested ? "Close" : "Cancel", ButtonVariant::Secondary);
    cancel.disabled = requesting;
    cancel.on_click = [self](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
        (void)self.update(app, [](Security& security, vorn::Context<Security>& cx) { security.close_deletion(cx); });
    };
    Button confirm = button("confirm-deletion", requested ? "Deletion requested" : "Delete account", ButtonVariant::Danger);
    // Compared as typed, at every frame: no trimming, no case folding.
    confirm.disabled = requested || confirmation(cx) != confirmation_word;
    // The typed word still matches while the request runs, so `disabled` stays false then. The
    // loading look marks that time, and the state check in request_deletion turns away a further
    // click.
    confirm.loading = requesting;
    confirm.on_click = [self](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
        (void)self.update(app, [](Security& security, vorn::Context<Security>& cx) { security.request_deletion(cx); });
    };

    ui::link_text::LinkAction privacy = std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>([](vorn::Window&, vorn::App& app) {
        static constexpr std::array<std::string_view, 2> web{"https", "http"};
        // The address is looked up at the click, not when the dialog is drawn. When none is set,
        // the click does nothing.
        if (auto const& page = support::addresses(app).privacy_url; !page.empty()) {
            app.platform().open_url(page, web);
        }
    });
    ui::input::Input input(deletion_->field);
    // The invalid mark here and the message below both come from the same optional, so one does
    // not appear without the other.
    input.invalid = deletion_->error.has_value();
    ui::field::Field field(SharedString::from_static(field_label), std::move(input).render(window, cx));
    field.hint = SharedString::from_static("Confirmation is case-sensitive.");
    if (deletion_->error) {
        field.error = SharedString(*deletion_->error);
    }

    ui::dialog::Dialog dialog =
        ui::dialog::Dialog(vorn::ElementId("account-deletion"), SharedString::from_static("Delete account"))
            .description(SharedString::from_static("This permanently deletes your account and cannot be undone."))
            .child(vorn::div()
                       .flex()
                       .flex_col()
                       .gap(rems(0.75f))
                       .child(body_text(cx).child(SharedString::from_static(
                           "Your projects and private writing will be deleted, and any active jobs will stop.")))
                       .child(body_text(cx).child(
                           ui::link_text::LinkText(vorn::ElementId("deletion-retention"))
                               .text(SharedString::from_static(
                                   "Deletion completes within 30 days; encrypted backups may remain for up to 90 days. See the "))
                               .link(SharedString::from_static("Privacy Policy"), std::move(privacy))
                               .text(SharedString::from_static(" for retention details."))
                               .render(window, cx)))
                       .child(std::move(field).render(window, cx)))
            .action(std::move(cancel).render(window, cx))
            .action(std::move(confirm).render(window, cx));
    // While the request is under way the dialog cannot be dismissed at all.
    if (!requesting) {
        // Both calls are left out during a request, so the dialog gets neither a close label nor a
        // dismiss handler. close_deletion checks the state again, which covers a dismissal from a
        // frame drawn before the request began.
        dialog = std::move(dialog)
                     .close_label(SharedString::from_static("Close account deletion dialog"))
                     .on_dismiss([self](vorn::Window&, vorn::App& app) {
                         auto alive = self.update(app, [](Security& security, vorn::Context<Security>& cx) { security.close_deletion(cx); });
                         if (!alive) {
                             util::log::debug(security_log, "the settings closed with the deletion dialog");
                         }
                     });
    }
    return std::move(dialog).render(window, cx);
}

}  // namespace workspace::settings::security
