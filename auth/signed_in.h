#pragma once

#include <memory>
#include <optional>
#include <string>

#include "auth/firebase.h"
#include "auth/rotated.h"

// The writer's signed-in state for one run. It hands every caller an identity token that stays
// valid for more than five more minutes, refreshing the session when it would not, one refresh at
// a time for all callers, and publishes every rotated refresh token for the keychain, whose keeper
// writes it before it is used.
namespace auth {

// A token is renewed once it has this little left.
inline constexpr std::chrono::seconds refresh_margin{300};

class SignedIn {
public:
    // After a sign-in. No network call.
    static SignedIn create(Firebase firebase, Session session);
    // From the session kept in the keychain; the first token request refreshes. No network call.
    static SignedIn kept(Firebase firebase, StoredSession stored);

    // A copy of an identity token valid for more than `refresh_margin`, or why there is none. When
    // a refresh is needed, callers wait in arrival order behind the one refresh in flight; a
    // refresh keeps running, and installs what it gets, when the caller that started it is gone.
    AuthCall<std::string> id_token() const;
    // Refreshes now, whatever the expiry.
    AuthCall<void> renew() const;
    // The account's name and photo from the identity service.
    AuthCall<ProviderProfile> provider_profile() const;

    // The user id and e-mail at creation; refreshes never change them.
    std::string const& user_id() const { return *user_id_; }
    std::optional<std::string> const& email() const { return *email_; }

    // The channel of rotated sessions, counting its current value as seen.
    RotatedReceiver subscribe_rotated() const;
    // The channel's keeper: from now on a rotated session is used (its token handed to any
    // caller) only once the keeper has marked it kept, or has gone.
    RotatedReceiver keep_rotated() const;

    struct State;

private:
    SignedIn(Firebase firebase, std::shared_ptr<State> state, std::optional<std::string> email);

    Firebase firebase_;
    std::shared_ptr<std::string const> user_id_;
    std::shared_ptr<State> state_;
    std::shared_ptr<std::optional<std::string> const> email_;
};

}  // namespace auth
