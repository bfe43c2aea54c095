#pragma once

#include <expected>
#include <optional>
#include <string>
#include <variant>

#include "api/auth_email.h"
#include "api/call.h"
#include "api/client.h"
#include "auth/firebase.h"
#include "auth/session.h"
#include "onboarding/refusal.h"

// The network work of each sign-in step. Every step owns copies of its clients and inputs, runs on
// the I/O runtime and never touches the view: its answer or refusal comes back to the view's
// attempt on the main thread.
namespace onboarding::flow {

template <typename T>
using Step = api::Call<std::expected<T, refusal::Refusal>>;

// What the look-up tells of an address.
struct Account {
    // None: no account exists for the address. Otherwise the account and how it signs in (none
    // when the service names no method).
    std::optional<api::auth_email::EmailAccount> account;
    friend bool operator==(Account const&, Account const&) = default;
};
// None: the look-up could not tell.
using LookUpAnswer = std::optional<Account>;

// A session and whether this sign-in created the account.
struct SignedInAnswer {
    auth::Session session;
    bool new_user = false;
};

// The entry step's answer: a code went out, or e-mail delivery is down and the look-up answered.
using EmailAnswer = std::variant<api::auth_email::CodeRequest, LookUpAnswer>;
// The password step's answer: a session, or a code sent because the address is not verified yet.
using PasswordAnswer = std::variant<SignedInAnswer, api::auth_email::CodeRequest>;

struct Sent {};

// Asks for a code; when the service cannot e-mail one, looks the address up instead.
Step<EmailAnswer> continue_with_email(api::Client client, std::string email);

// How the address signs in. Failures that tell nothing (unreachable, unreadable, a refusal that
// sorts as unavailable or other) answer none; a refusal of a known kind is shown.
Step<LookUpAnswer> look_up(api::Client client, std::string email);

// Checks the code and signs in with the custom token the service answers.
Step<SignedInAnswer> verify_code(api::Client client, auth::Firebase firebase, std::string email, std::string code);

// Signs in with the password; an address not verified yet gets a code instead of a session.
Step<PasswordAnswer> sign_in_with_password(auth::Firebase firebase, api::Client client, std::string email,
                                           std::string password);

// Checks the password against the identity service's policy, then creates the account. An address
// the identity service already knows counts as created, so the answer does not tell whether an
// account exists; it goes on to the code check like a new one.
Step<Sent> create_account(auth::Firebase firebase, std::string email, std::string password);

// Asks for a reset or set-up link. "user_not_found" counts as sent, for the same reason.
Step<Sent> send_password_reset(api::Client client, std::string email);

// Trades a callback link's ticket for a session. A 401 is the ticket's own refusal.
Step<SignedInAnswer> exchange_ticket(api::Client client, auth::Firebase firebase, std::string ticket);

}  // namespace onboarding::flow
