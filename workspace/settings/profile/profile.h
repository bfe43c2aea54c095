/*
 * Declares the state of a pane that edits an account's two names and hosts the dialog for changing
 * its email. Each name has its own NameField, picked by a Name value through name_field, so
 * events, saving and rendering can be written once for both. A single optional task stands for a
 * save under way, and a second optional holds the dialog while it is open.
 */
#pragma once

#include <optional>
#include <string>

#include "ui/text_field/text_field.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "workspace/settings/profile/email_change.h"

namespace workspace::account {
class Account;
}

// The Profile section: the account's picture and address, its two names saved as they are left,
// and the way to change the sign-in address.
namespace workspace::settings::profile {

enum class Name { Full, Display };

struct NameField {
    // The account's value when the field was last filled; an edit is told from it.
    std::string account_value;
    std::optional<util::SharedString> error;
    vorn::Entity<ui::text_field::TextField> field;
};

// Keeps the dialog and the subscription to its events together, so emptying the optional that
// holds them drops both at once.
struct OpenEmailChange {
    vorn::Entity<email_change::EmailChange> dialog;
    vorn::Subscription events;
};

class Profile {
public:
    Profile(connection::Connection connection, vorn::Entity<account::Account> account, vorn::Window& window,
            vorn::Context<Profile>& cx);

    void follow_account(vorn::Context<Profile>& cx);
    void save(Name name, vorn::Context<Profile>& cx);
    void open_email_change(vorn::Window& window, vorn::Context<Profile>& cx);

    NameField const& name_field(Name name) const { return name == Name::Full ? full_name_ : display_name_; }
    // One slot serves both names, so this does not tell which of them is being saved.
    bool saving() const { return saving_.has_value(); }
    // Null while no dialog is open. The pointer leads into the optional itself, so do not keep it
    // across a change of email_change_.
    OpenEmailChange const* email_change() const { return email_change_ ? &*email_change_ : nullptr; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Profile>& cx);

private:
    NameField& name_field(Name name) { return name == Name::Full ? full_name_ : display_name_; }
    void field_event(Name name, ui::text_field::TextFieldEvent event, vorn::Context<Profile>& cx);
    void set_fields_disabled(bool disabled, vorn::Context<Profile>& cx);
    vorn::AnyElement render_name(Name name, std::optional<util::SharedString> caption, vorn::Window& window,
                                 vorn::Context<Profile>& cx);

    connection::Connection connection_;
    vorn::Entity<account::Account> account_;
    NameField full_name_;
    NameField display_name_;
    std::vector<vorn::Subscription> subscriptions_;
    std::optional<vorn::Task<void>> saving_;
    std::optional<OpenEmailChange> email_change_;
};

}  // namespace workspace::settings::profile
