// The Profile section.

#include "workspace/settings/profile/profile.h"

#include "vorn/elements/text.h"
#include "theme/theme.h"
#include "ui/focus_events.h"
#include "ui/icon_button.h"
#include "ui/input.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "util/utf8.h"
#include "workspace/account/account.h"
#include "connection/on_main.h"
#include "workspace/settings/layout.h"
#include "workspace/settings/profile/display_name.h"
#include "workspace/settings/section.h"

namespace workspace::settings::profile {

namespace {

using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;
using util::SharedString;

// Shows the profile settings and saves each name when its field is submitted or loses the focus.
// The account is the source of the values: follow_account copies them into the fields, and a
// successful save hands the service's reply to the account instead of writing the fields itself.
// One request runs at a time, marked by saving_, and both names are locked meanwhile. The email
// dialog is a child entity whose events update the account or remove the dialog.
constexpr std::string_view profile_log = "workspace::settings::profile";

vorn::Entity<TextField> name_input(std::string_view label, vorn::Context<Profile>& cx)
{
    return cx.new_entity<TextField>([label](vorn::Context<TextField>& c) { return TextField(SharedString(label), c); });
}

std::string_view label_of(Name name) { return name == Name::Full ? "Full name" : "Display name"; }

}  // namespace

// The fields have to exist before they are subscribed to, and follow_account comes last to fill
// them. Each account_value starts empty, so an account without a profile leaves the new fields as
// they are.
Profile::Profile(connection::Connection connection, vorn::Entity<account::Account> account, vorn::Window& window,
                 vorn::Context<Profile>& cx)
    : connection_(std::move(connection)),
      account_(std::move(account)),
      full_name_{{}, std::nullopt, name_input("Full name", cx)},
      display_name_{{}, std::nullopt, name_input("Display name", cx)}
{
    subscriptions_.push_back(cx.observe(account_, [](Profile& profile, vorn::Entity<account::Account>, vorn::Context<Profile>& cx) {
        profile.follow_account(cx);
    }));
    for (Name const name : {Name::Full, Name::Display}) {
        auto const& field = name_field(name).field;
        // The handlers capture which name they serve, so one loop and one set of methods cover
        // both fields.
        subscriptions_.push_back(cx.subscribe(field, [name](Profile& profile, vorn::Entity<TextField> const&, TextFieldEvent const& event,
                                                            vorn::Context<Profile>& cx) { profile.field_event(name, event, cx); }));
        // Leaving a field saves it just as Submit does. When both happen in turn, save ignores the
        // second call if a request is running or the value already matches the account.
        subscriptions_.push_back(ui::focus_events::after_blur(
            cx.read_entity(field).focus_handle, window, cx,
            [name](Profile& profile, vorn::Window&, vorn::Context<Profile>& cx) { profile.save(name, cx); }));
    }
    follow_account(cx);
}

// Handles the events of both name fields. Only the display name is rewritten during typing; the
// full name is left as typed and trimmed in save.
void Profile::field_event(Name name, TextFieldEvent event, vorn::Context<Profile>& cx)
{
    switch (event) {
    case TextFieldEvent::Changed: {
        NameField& row = name_field(name);
        // Only a failed save is stored in error, and it no longer applies once the text changes.
        // The display name's own checks are worked out again in render_name.
        row.error.reset();
        if (name == Name::Display) {
            std::string const typed(cx.read_entity(row.field).content.text.view());
            std::string const normalized = normalized_display_name(typed);
            // The field is set only when normalising changed something. "ada " becomes "Ada" at
            // once, so a space typed at the end goes away, while one between two words stays and
            // brings up the one-word sentence.
            if (normalized != typed) {
                row.field.update(cx, [&](TextField& field, vorn::Context<TextField>& c) { field.set_text(normalized, c); });
            }
        }
        cx.notify();
        break;
    }
    case TextFieldEvent::Submit: save(name, cx); break;
    case TextFieldEvent::Cancel: break;
    }
}

// Copies account values into the fields, but only those that differ from the last value seen. With
// "Ann" in the account and "Anna" typed, an email change leaves "Anna" alone; if the account's
// name becomes "Bea", the field is set to "Bea" and the typed text is replaced.
void Profile::follow_account(vorn::Context<Profile>& cx)
{
    auto const& profile = cx.read_entity(account_).profile();
    for (Name const name : {Name::Full, Name::Display}) {
        // A missing profile counts as two empty names, so fields filled earlier are emptied when
        // the profile goes away.
        std::string const value = profile ? (name == Name::Full ? profile->full_name : profile->preferred_name) : std::string();
        NameField& row = name_field(name);
        // Text typed and not yet saved survives notifications that leave this name alone.
        if (value == row.account_value) {
            continue;
        }
        row.account_value = value;
        row.error.reset();
        row.field.update(cx, [&](TextField& field, vorn::Context<TextField>& c) { field.set_text(value, c); });
    }
    cx.notify();
}

// Locks or unlocks both rows together, because the single saving_ task stands for either name.
void Profile::set_fields_disabled(bool disabled, vorn::Context<Profile>& cx)
{
    for (auto* row : {&full_name_, &display_name_}) {
        row->field.update(cx, [&](TextField& field, vorn::Context<TextField>& c) { field.set_disabled(disabled, c); });
    }
}

// Saves one name if it differs from the account's. It returns without a message when a request is
// running, when nothing changed or when the display name breaks a rule.
void Profile::save(Name name, vorn::Context<Profile>& cx)
{
    if (saving_) {
        return;
    }
    NameField& row = name_field(name);
    std::string_view const typed = cx.read_entity(row.field).content.text.view();
    // typed is only a view into the field's text. candidate takes its own copy here, before
    // set_fields_disabled updates the field.
    std::string const candidate = name == Name::Full ? std::string(util::utf8::trim_white_space(typed)) : normalized_display_name(typed);
    // Compared after tidying, so "Ann " in the full name matches a stored "Ann" and sends nothing.
    if (candidate == row.account_value) {
        return;
    }
    // The reason is already on screen, since render_name runs the same check on the field's text.
    // The full name has no check of this kind.
    if (name == Name::Display && display_name_problem(candidate)) {
        return;
    }
    set_fields_disabled(true, cx);
    // Only the name being saved is filled in; the other member keeps its default.
    api::account::ProfileUpdate update;
    (name == Name::Full ? update.full_name : update.preferred_name) = candidate;
    auto request = connection::run(cx, connection_, [update](api::Client const& client, std::string const& token) {
        return client.update_profile(token, update);
    });
    saving_ = cx.spawn([request = std::move(request), name](vorn::WeakEntity<Profile> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(request);
        auto alive = self.update(cx, [&](Profile& profile, vorn::Context<Profile>& cx) {
            // Both steps come before the outcome is looked at, so a failed save also gives the
            // fields back.
            profile.saving_.reset();
            profile.set_fields_disabled(false, cx);
            if (outcome) {
                // The account's observers, this pane among them, follow the service's value.
                profile.account_.update(cx, [&](account::Account& account, vorn::Context<account::Account>& c) {
                    // account_value is not written here. It changes in follow_account once the
                    // account has the new profile, so the field ends up with the name as the
                    // service returned it.
                    account.set_profile(std::move(*outcome), c);
                });
            } else {
                util::log::warn(profile_log, "the profile could not be saved: {}", outcome.error());
                if (outcome.error().session_ended()) {
                    cx.emit(SettingsEvent::SessionEnded);
                }
                // The typed text and account_value are left as they were. The two still differ, so
                // the next Submit or loss of focus tries again.
                profile.name_field(name).error = SharedString::from_static(
                    name == Name::Full ? "We couldn't save your name. Please try again." : "We couldn't save your display name. Please try again.");
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(profile_log, "the settings closed while the profile was saved");
        }
    });
    cx.notify();
}

// Creates the dialog with the current address and keeps it in email_change_, which is what makes
// render draw it.
void Profile::open_email_change(vorn::Window& window, vorn::Context<Profile>& cx)
{
    auto const& email = cx.read_entity(account_).email();
    // An account without an email gives the dialog an empty current address, and no typed address
    // can then be refused as the same one, because an empty entry is refused earlier.
    SharedString current = email ? *email : SharedString();
    auto dialog = cx.new_entity<email_change::EmailChange>([&](vorn::Context<email_change::EmailChange>& c) {
        return email_change::EmailChange(connection_, std::move(current), window, c);
    });
    auto events = cx.subscribe(dialog, [](Profile& profile, vorn::Entity<email_change::EmailChange>,
                                          email_change::EmailChangeEvent const& event, vorn::Context<Profile>& cx) {
        // Only Closed removes the dialog. After Changed it has to stay, because it still shows its
        // confirmation until the writer presses Done.
        if (std::holds_alternative<email_change::Closed>(event)) {
            profile.email_change_.reset();
        } else if (auto const* changed = std::get_if<email_change::Changed>(&event)) {
            profile.account_.update(cx, [&](account::Account& account, vorn::Context<account::Account>& c) {
                account.set_email(SharedString(changed->email), c);
            });
        } else {
            // The one alternative left is SessionEnded, which is passed on as this section's own
            // event; the dialog stays open.
            cx.emit(SettingsEvent::SessionEnded);
        }
        cx.notify();
    });
    // The subscription is stored beside the dialog, so resetting email_change_ lets go of both
    // together.
    email_change_ = OpenEmailChange{std::move(dialog), std::move(events)};
    cx.notify();
}

// Draws one row: label and optional caption on one side, the field and its message on the other.
vorn::AnyElement Profile::render_name(Name name, std::optional<SharedString> caption, vorn::Window& window, vorn::Context<Profile>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    NameField const& row = name_field(name);
    std::optional<SharedString> message = row.error;
    // A failed save takes precedence over the display name's checks. Those are read from the
    // field's current text on each render, so no stored copy can fall behind it.
    if (!message && name == Name::Display) {
        if (auto problem = display_name_problem(cx.read_entity(row.field).content.text.view())) {
            message = SharedString(*problem);
        }
    }
    vorn::Div copy = vorn::div().flex().flex_col().flex_1().min_w(vorn::px(0)).gap(vorn::rems(0.125f));
    copy = std::move(copy).child(
        ui::type_style(vorn::div().text_color(theme.palette().text), theme::type_scale::body_medium, theme).child(SharedString(label_of(name))));
    if (caption) {
        copy = std::move(copy).child(
            ui::type_style(vorn::div().text_color(theme.palette().text_secondary), theme::type_scale::small, theme).child(std::move(*caption)));
    }
    ui::input::Input input(row.field);
    // message is read here and for the alert's label before its text is moved into the line, so
    // that move has to stay last.
    input.invalid = message.has_value();
    vorn::Div control = vorn::div().flex().flex_col().gap(vorn::rems(0.25f)).w(vorn::rems(16.0f));
    control = std::move(control).child(
        ui::vael_target::VaelTarget(name == Name::Full ? "settings.profile.full_name" : "settings.profile.display_name",
                                    std::move(input).render(window, cx))
            .label(SharedString(label_of(name))));
    if (message) {
        // Announced as it appears: the writer learns why the name will not be saved.
        vorn::Div line = vorn::div()
                             .id(vorn::ElementId(SharedString::from_static(name == Name::Full ? "full-name-problem" : "display-name-problem")))
                             .role(vorn::A11yRole::Alert)
                             .aria_label(*message)
                             .text_color(theme.palette().danger_text);
        control = std::move(control).child(ui::type_style(std::move(line), theme::type_scale::small, theme).child(std::move(*message)));
    }
    // The flag is true only for the display name, the last row of the card; the other rows pass
    // false.
    return vorn::into_any_element(layout::row(name == Name::Display, cx).child(std::move(copy)).child(std::move(control)));
}

vorn::AnyElement Profile::render(vorn::Window& window, vorn::Context<Profile>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const& account = cx.read_entity(account_);
    ui::icon_button::IconButton edit(vorn::ElementId("edit-email"), SharedString::from_static("Edit account email"), ui::icon::IconName::Edit);
    edit.icon_size = 0.75f;
    // The email dialog cannot be opened from here while a name is being saved.
    edit.disabled = saving_.has_value();
    edit.on_click = cx.listener<vorn::ClickEvent>(
        [](Profile& profile, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Profile>& cx) {
            profile.open_email_change(window, cx);
        });
    vorn::Div card =
        layout::card(SharedString::from_static("Profile settings"), cx)
            .child(layout::row(false, cx)
                       .child(layout::row_title(SharedString::from_static("Profile picture"), cx))
                       .child(account.avatar().render(window, cx)))
            .child(layout::row(false, cx)
                       .child(layout::row_title(SharedString::from_static("Account email"), cx))
                       .child(vorn::div()
                                  .flex()
                                  .flex_row()
                                  .items_center()
                                  .gap(vorn::rems(0.5f))
                                  .child(ui::type_style(vorn::div()
                                                                            .id("account-email")
                                                                            .role(vorn::A11yRole::Label)
                                                                            .aria_label(account.email().value_or(SharedString()))
                                                                            .text_color(theme.palette().text),
                                                        theme::type_scale::body, theme)
                                             .child(account.email().value_or(SharedString())))
                                  .child(std::move(edit).render(window, cx))))
            .child(render_name(Name::Full, std::nullopt, window, cx))
            .child(render_name(Name::Display, SharedString::from_static("One word or first name"), window, cx));
    vorn::Div page = layout::page(SharedString::from_static("Profile"), cx).child(std::move(card));
    // The dialog is added as a child of the page after the card, for as long as email_change_ is
    // set.
    if (email_change_) {
        page = std::move(page).child(vorn::AnyView(email_change_->dialog));
    }
    return vorn::into_any_element(std::move(page));
}

}  // namespace workspace::settings::profile
