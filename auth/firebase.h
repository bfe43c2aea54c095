#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "api/call.h"
#include "api/http.h"
#include "api/http_client.h"
#include "api/url.h"
#include "auth/error.h"
#include "auth/password_policy.h"
#include "auth/session.h"

// The one client of the identity service: its account methods (Identity Toolkit v1), its password
// policy (v2) and its token refresh (Secure Token). Every request carries the deployment's web key
// as the query parameter "key"; the key comes from the deployment settings and nowhere else.
namespace auth {

template <typename T>
using AuthResult = std::expected<T, AuthError>;
template <typename T>
using AuthCall = api::Call<AuthResult<T>>;

// An account as the lookup gives it.
struct Account {
    std::string local_id;
    std::optional<std::string> email;
    bool email_verified = false;
    std::optional<std::string> display_name;
    std::optional<std::string> photo_url;
};

// The signed-in account's name and photo from the identity service, each kept only when it holds
// something other than white space.
struct ProviderProfile {
    std::optional<std::string> display_name;
    std::optional<std::string> photo_url;

    static ProviderProfile of(Account const& account);
    friend bool operator==(ProviderProfile const&, ProviderProfile const&) = default;
};

class Firebase {
public:
    // The identity service's published endpoints.
    static Firebase create(api::HttpClient http, std::string web_key);
    // Other endpoints (a stand-in of the service); each must be http or https and able to be a base.
    [[nodiscard]] static std::expected<Firebase, InvalidEndpoint> with_endpoints(api::HttpClient http, std::string web_key,
                                                                   api::Url identity_base, api::Url token_endpoint);

    // The v1 URL of an account method such as "accounts:lookup".
    api::Url identity_endpoint(std::string_view method) const;
    // The v2 URL of a resource such as "passwordPolicy".
    api::Url identity_v2_endpoint(std::string_view resource) const;
    api::Url const& token_endpoint() const { return token_endpoint_; }
    // The runtime whose workers deliver the client's replies.
    api::IoRuntime const& runtime() const { return http_.runtime(); }

    // The one road of every request: adds the key, sends, and reads a refusal through
    // `auth::refusal`. The outcome is the body of a success reply.
    AuthCall<std::string> send(api::Request request) const;

    AuthCall<Session> sign_in_with_password(std::string_view email, std::string_view password) const;
    // Creates the account; no session is formed.
    AuthCall<void> sign_up(std::string_view email, std::string_view password) const;
    AuthCall<PasswordPolicy> password_policy() const;
    AuthCall<Session> sign_in_with_custom_token(std::string_view token) const;
    AuthCall<Account> account(std::string_view id_token) const;
    // Refreshes the identity token with the stored session's refresh token.
    AuthCall<Session> resume(StoredSession const& stored) const;

private:
    Firebase(api::HttpClient http, std::string web_key, api::Url identity_base, api::Url token_endpoint)
        : http_(std::move(http)),
          web_key_(std::move(web_key)),
          identity_base_(std::move(identity_base)),
          token_endpoint_(std::move(token_endpoint))
    {
    }

    api::HttpClient http_;
    std::string web_key_;
    api::Url identity_base_;
    api::Url token_endpoint_;
};

}  // namespace auth
