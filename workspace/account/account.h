#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/account.h"
#include "auth/firebase.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "workspace/account/avatar.h"
#include "connection/connection.h"

// What the application knows of the signed-in writer's account, for one workspace: the service's
// profile, what the sign-in provider says (display name, photo address), the photo itself and the
// session's e-mail address. From these come the name the writer is greeted by and the avatar.
namespace workspace::account {

class Account {
public:
    // Starts the first profile read and the provider read (with the photo fetch); the workspace
    // makes one account while it is built.
    static Account create(connection::Connection const& connection, vorn::Context<Account>& cx);

    // Reads the profile again; a reload under way is dropped, so the last request wins.
    void reload_profile(vorn::Context<Account>& cx);

    // The capitalised first name for greetings: the preferred name, else the first word of the
    // full name, else of the provider's display name. Never made from the e-mail address.
    std::optional<std::string> name() const;
    // One upper-cased character (which may give up to three) of the name, else of the e-mail
    // address before its at sign; "U" when there is nothing.
    util::SharedString initial() const;
    avatar::ProfileAvatar avatar() const;

    connection::Connection const& connection() const { return connection_; }
    // The session's address as the session holds it: not trimmed, not lower-cased.
    std::optional<util::SharedString> const& email() const { return email_; }
    // None until a read succeeded, and when the service holds no profile.
    std::optional<api::account::Profile> const& profile() const { return profile_; }
    std::optional<auth::ProviderProfile> const& provider() const { return provider_; }
    std::shared_ptr<vorn::platform::Image const> const& photo() const { return photo_; }
    // Whether the first load's result (success or failure) has been applied.
    bool loaded() const { return loaded_; }

    // What the profile settings write after a save and after an e-mail change; each notifies. A
    // profile written here is not overwritten by a read that started before it.
    void set_profile(std::optional<api::account::Profile> profile, vorn::Context<Account>& cx);
    void set_email(std::optional<util::SharedString> email, vorn::Context<Account>& cx);

private:
    explicit Account(connection::Connection connection) : connection_(std::move(connection)) {}

    // A profile read, started now; its result is applied only if nothing newer is in force.
    vorn::Task<connection::RequestResult<std::optional<api::account::Profile>>> start_profile_read(vorn::App& app);
    void apply_profile(std::optional<api::account::Profile> profile, std::uint64_t stamp);
    void read_provider(vorn::Context<Account>& cx);

    connection::Connection connection_;
    std::optional<util::SharedString> email_;
    std::optional<api::account::Profile> profile_;
    std::optional<auth::ProviderProfile> provider_;
    std::shared_ptr<vorn::platform::Image const> photo_;
    std::optional<vorn::Task<void>> load_task_;
    std::optional<vorn::Task<void>> profile_reload_;
    std::optional<vorn::Task<void>> provider_task_;
    bool loaded_ = false;

    // Each profile read and each direct write takes the next stamp; the profile in force came
    // from the read or write stamped `profile_stamp_`, and only a read that started after it may
    // replace it. Without this a slow first load would put back an older profile.
    std::uint64_t last_stamp_ = 0;
    std::uint64_t profile_stamp_ = 0;
};

}  // namespace workspace::account
