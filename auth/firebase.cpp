// The identity service's client: its account requests, password policy and token refresh.

#include "auth/firebase.h"

#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "api/json/reader.h"
#include "auth/reads.h"
#include "auth/text.h"
#include "util/fatal.h"
#include "util/try.h"

namespace auth {

namespace {

// Talks to the identity service and turns its JSON replies into sessions, accounts and password
// policies. A call builds its request, mostly with json_post, and hands it to send, which adds the
// key and sorts transport failures and refusals from success bodies; read_reply then reads the
// body into one of the records here. Both sign-ins chain an account lookup behind the first reply,
// and form_session makes the session once the lookup has answered. An error at one step is passed
// on as the outcome, and the later steps do not run.
struct SignInReply {
    std::string local_id;
    std::optional<std::string> email;
    std::string id_token;
    std::string refresh_token;
    Seconds expires_in;
};

// Holds neither user id nor email; sign_in_with_custom_token takes both from the account lookup.
struct CustomTokenReply {
    std::string id_token;
    std::string refresh_token;
    Seconds expires_in;
};

// The lookup answers with a list, of which account uses the first entry.
struct Users {
    std::vector<Account> users;
};

// Has no email, so resume carries over the one kept in the stored session.
struct RefreshReply {
    std::string user_id;
    std::string id_token;
    std::string refresh_token;
    Seconds expires_in;
};

// The bodies sent to the identity service.
struct LookupBody {
    std::string_view id_token;
};

// Holds views of the caller's text, which is enough because json_post writes the body out before
// it returns.
struct PasswordBody {
    std::string_view email;
    std::string_view password;
    bool return_secure_token = true;
};

struct CustomTokenBody {
    std::string_view token;
    bool return_secure_token = true;
};

}  // namespace

}  // namespace auth

namespace util::json {

// Only localId is required. A missing emailVerified leaves the member at false, so such an account
// counts as unverified.
template <>
struct Schema<auth::Account> {
    using R = auth::Account;
    static constexpr std::string_view name = "Account";
    static constexpr auto fields =
        std::tuple{required("localId", &R::local_id), optional("email", &R::email), defaulted("emailVerified", &R::email_verified),
                   optional("displayName", &R::display_name), optional("photoUrl", &R::photo_url)};
};
template <>
struct Codec<auth::Account> : ObjectOnly<auth::Account> {};

template <>
struct Schema<auth::Users> {
    static constexpr std::string_view name = "Users";
    static constexpr auto fields = std::tuple{required("users", &auth::Users::users)};
};
template <>
struct Codec<auth::Users> : ObjectOnly<auth::Users> {};

template <>
struct Schema<auth::SignInReply> {
    using R = auth::SignInReply;
    static constexpr std::string_view name = "Response";
    static constexpr auto fields =
        std::tuple{required("localId", &R::local_id), optional("email", &R::email), required("idToken", &R::id_token),
                   required("refreshToken", &R::refresh_token), required("expiresIn", &R::expires_in)};
};
template <>
struct Codec<auth::SignInReply> : ObjectOnly<auth::SignInReply> {};

template <>
struct Schema<auth::CustomTokenReply> {
    using R = auth::CustomTokenReply;
    static constexpr std::string_view name = "Response";
    static constexpr auto fields = std::tuple{required("idToken", &R::id_token), required("refreshToken", &R::refresh_token),
                                              required("expiresIn", &R::expires_in)};
};
template <>
struct Codec<auth::CustomTokenReply> : ObjectOnly<auth::CustomTokenReply> {};

// The token endpoint's reply may also come as an array of its members.
template <>
struct Schema<auth::RefreshReply> {
    using R = auth::RefreshReply;
    static constexpr std::string_view name = "Response";
    static constexpr auto fields = std::tuple{required("user_id", &R::user_id), required("id_token", &R::id_token),
                                              required("refresh_token", &R::refresh_token), required("expires_in", &R::expires_in)};
};

// The lengths are optional so that an absent limit stays distinct from a number;
// PasswordPolicy::unmet then uses its default minimum and no maximum. An absent character flag is
// read as not demanded.
template <>
struct Schema<auth::StrengthOptions> {
    using R = auth::StrengthOptions;
    static constexpr std::string_view name = "StrengthOptions";
    static constexpr auto fields =
        std::tuple{optional("minPasswordLength", &R::min_password_length),
                   optional("maxPasswordLength", &R::max_password_length),
                   defaulted("containsLowercaseCharacter", &R::contains_lowercase_character),
                   defaulted("containsUppercaseCharacter", &R::contains_uppercase_character),
                   defaulted("containsNumericCharacter", &R::contains_numeric_character),
                   defaulted("containsNonAlphanumericCharacter", &R::contains_non_alphanumeric_character)};
};
template <>
struct Codec<auth::StrengthOptions> : ObjectOnly<auth::StrengthOptions> {};

// A policy without customStrengthOptions is a decode error, while a missing list of special
// characters is accepted.
template <>
struct Schema<auth::PasswordPolicy> {
    using R = auth::PasswordPolicy;
    static constexpr std::string_view name = "PasswordPolicy";
    static constexpr auto fields =
        std::tuple{required("customStrengthOptions", &R::custom_strength_options),
                   defaulted("allowedNonAlphanumericCharacters", &R::allowed_non_alphanumeric_characters)};
};
template <>
struct Codec<auth::PasswordPolicy> : ObjectOnly<auth::PasswordPolicy> {};

// The three sent bodies are written and never read here, so they have a Schema but no Codec of
// their own.
template <>
struct Schema<auth::LookupBody> {
    static constexpr std::string_view name = "LookupBody";
    static constexpr auto fields = std::tuple{required("idToken", &auth::LookupBody::id_token)};
};
template <>
struct Schema<auth::PasswordBody> {
    using R = auth::PasswordBody;
    static constexpr std::string_view name = "PasswordBody";
    static constexpr auto fields = std::tuple{required("email", &R::email), required("password", &R::password),
                                              required("returnSecureToken", &R::return_secure_token)};
};
template <>
struct Schema<auth::CustomTokenBody> {
    using R = auth::CustomTokenBody;
    static constexpr std::string_view name = "CustomTokenBody";
    static constexpr auto fields = std::tuple{required("token", &R::token), required("returnSecureToken", &R::return_secure_token)};
};

}  // namespace util::json

namespace auth {

namespace {

constexpr std::string_view default_identity_base = "https://identitytoolkit.googleapis.com/v1";
constexpr std::string_view default_token_endpoint = "https://securetoken.googleapis.com/v1/token";

// Being able to be a base matters because the endpoint builders take the URL's path and put
// another in its place, which trimmed_path insists on.
bool usable_endpoint(api::Url const& url)
{
    return (url.scheme() == "http" || url.scheme() == "https") && url.can_be_base();
}

// The path's segments without a trailing empty one.
std::string trimmed_path(api::Url const& base)
{
    if (!base.can_be_base()) {
        util::fatal("`with_endpoints` accepts only URLs that can be a base");
    }
    // Callers add their own slash, so a final one is dropped: "/v1/" and "/v1" both give "/v1",
    // and "/" gives an empty string. One slash at most is removed.
    std::string path(base.path());
    if (path.ends_with('/')) {
        path.pop_back();
    }
    return path;
}

// Joins the two ways a reply can fail: an error already in body is returned as it is, and a body
// that does not fit T becomes Decode. This lets the callers handle a single result.
template <typename T>
[[nodiscard]] AuthResult<T> read_reply(AuthResult<std::string> body)
{
    ORLITH_TRY(body);
    auto record = read_body<T>(*body);
    if (!record) {
        return std::unexpected(AuthError::decode(std::move(record.error())));
    }
    return std::move(*record);
}

template <typename Body>
api::Request json_post(api::Url url, Body const& body)
{
    api::Request request(api::Method::Post, std::move(url));
    // The texts come from the writer's typing or the service's JSON: a byte that is not UTF-8
    // becomes U+FFFD instead of stopping the request.
    api::json::Writer writer(api::json::Writer::BadText::replace);
    api::json::write_record(writer, body);
    auto text = std::move(writer).finish();
    if (!text) {
        // json_post has no error result of its own, so the failure travels inside the request,
        // which is returned without a body.
        request.fail(fmt::format("the JSON body could not be written: {}", text.error()));
        return request;
    }
    request.json_body(std::move(*text));
    return request;
}

// The session of a sign-in, its expiry counted from now (after the lookup answered).
[[nodiscard]] AuthResult<Session> form_session(std::string user_id, std::optional<std::string> email, std::string id_token,
                                 std::string refresh_token, Seconds lifetime)
{
    // A lifetime of 3600 gives an expiry one hour from this moment. The sum can fall outside the
    // representable dates, in which case after gives nothing and the reply is treated as
    // unreadable rather than given a wrong expiry.
    auto const expires_at = after(std::chrono::system_clock::now(), lifetime.count);
    if (!expires_at) {
        return std::unexpected(AuthError::decode({"the token's lifetime lies outside the dates Orlith knows"}));
    }
    return Session{std::move(user_id), std::move(id_token), std::move(refresh_token), std::move(email), *expires_at};
}

}  // namespace

ProviderProfile ProviderProfile::of(Account const& account)
{
    // Missing, empty and blank texts all end as nullopt, so "  " is dropped. A kept text is copied
    // whole, with any white space around it.
    auto const kept = [](std::optional<std::string> const& text) {
        return text && !only_white_space(*text) ? text : std::nullopt;
    };
    return {kept(account.display_name), kept(account.photo_url)};
}

// Goes through with_endpoints so that the built-in URLs meet the same check as supplied ones. They
// are constants, so a failure here can only come from a mistake in the program and stops it.
Firebase Firebase::create(api::HttpClient http, std::string web_key)
{
    auto identity = api::Url::parse(default_identity_base);
    if (!identity) {
        util::fatal("the Identity Toolkit URL is valid");
    }
    auto token = api::Url::parse(default_token_endpoint);
    if (!token) {
        util::fatal("the Secure Token URL is valid");
    }
    auto firebase = with_endpoints(std::move(http), std::move(web_key), std::move(*identity), std::move(*token));
    if (!firebase) {
        util::fatal("Google's endpoints are HTTP URLs");
    }
    return std::move(*firebase);
}

// Checks both URLs before a client exists, and the constructor is private, so the endpoint methods
// can rely on a usable base. When both are bad, the identity URL is the one reported.
std::expected<Firebase, InvalidEndpoint> Firebase::with_endpoints(api::HttpClient http, std::string web_key,
                                                                  api::Url identity_base, api::Url token_endpoint)
{
    if (!usable_endpoint(identity_base)) {
        return std::unexpected(InvalidEndpoint{identity_base.text()});
    }
    if (!usable_endpoint(token_endpoint)) {
        return std::unexpected(InvalidEndpoint{token_endpoint.text()});
    }
    return Firebase(std::move(http), std::move(web_key), std::move(identity_base), std::move(token_endpoint));
}

// With a base path of "/v1", the method "accounts:lookup" is appended as one segment after "/v1/".
// The rest of the base URL is taken over through with_path.
api::Url Firebase::identity_endpoint(std::string_view method) const
{
    std::string path = trimmed_path(identity_base_);
    path += '/';
    util::url::append_path_segment(path, method);
    return identity_base_.with_path(path);
}

api::Url Firebase::identity_v2_endpoint(std::string_view resource) const
{
    std::string path = trimmed_path(identity_base_);
    // Cuts the last segment, whatever it is: "/v1" becomes empty and then "/v2/passwordPolicy",
    // while "/proxy/v1" keeps its prefix and becomes "/proxy/v2/passwordPolicy". The base must
    // therefore end in its version.
    path.erase(path.rfind('/'));  // the version
    path += "/v2/";
    util::url::append_path_segment(path, resource);
    return identity_base_.with_path(path);
}

AuthCall<std::string> Firebase::send(api::Request request) const
{
    // The key is added here and not by the callers, so a request built elsewhere must not bring
    // its own.
    request.query("key", web_key_);
    return http_.execute(std::move(request)).map([](api::HttpResult reply) -> AuthResult<std::string> {
        if (!reply) {
            return std::unexpected(AuthError::transport(std::move(reply.error())));
        }
        // One comparison tests for 200 to 299: 204 gives 4, 404 gives 204, and 199 wraps round to
        // 65535. The cast to an unsigned 16-bit value is what makes statuses below 200 fail as
        // well.
        if (static_cast<std::uint16_t>(reply->status - 200) >= 100) {
            return std::unexpected(refusal(reply->body));
        }
        return std::move(reply->body);
    });
}

// The token is written into the request body before this returns, so the view need not outlive the
// call.
AuthCall<Account> Firebase::account(std::string_view id_token) const
{
    return send(json_post(identity_endpoint("accounts:lookup"), LookupBody{id_token})).map([](AuthResult<std::string> reply) -> AuthResult<Account> {
        auto users = read_reply<Users>(std::move(reply));
        ORLITH_TRY(users);
        // A success reply with an empty list names no account, and front() on it would be
        // undefined. It is reported as Rejected with a code set here.
        if (users->users.empty()) {
            return std::unexpected(AuthError::rejected("USER_NOT_FOUND"));
        }
        return std::move(users->users.front());
    });
}

// Runs two requests in turn: the password gives the tokens, then the lookup says whether the email
// is verified. The session is formed only after both succeed.
AuthCall<Session> Firebase::sign_in_with_password(std::string_view email, std::string_view password) const
{
    return send(json_post(identity_endpoint("accounts:signInWithPassword"), PasswordBody{email, password}))
        .then([self = *this](AuthResult<std::string> body) -> AuthCall<Session> {
            auto reply = read_reply<SignInReply>(std::move(body));
            if (!reply) {
                // A failed first step has no request to wait for, but the callback must return a
                // call, so the error is wrapped in one that is already complete.
                return AuthCall<Session>::ready(std::unexpected(std::move(reply.error())));
            }
            auto lookup = self.account(reply->id_token);
            // The lookup was made first because it reads the id token from the reply, which this
            // capture moves away. The lambda is mutable so that the strings can be moved on into
            // the session.
            return std::move(lookup).map([reply = std::move(*reply)](AuthResult<Account> account) mutable -> AuthResult<Session> {
                ORLITH_TRY(account);
                // The tokens just received are dropped with the reply, so an unverified account
                // gets an error and no session.
                if (!account->email_verified) {
                    return std::unexpected(AuthError::Kind::EmailNotVerified);
                }
                return form_session(std::move(reply.local_id), std::move(reply.email), std::move(reply.id_token),
                                    std::move(reply.refresh_token), reply.expires_in);
            });
        });
}

AuthCall<void> Firebase::sign_up(std::string_view email, std::string_view password) const
{
    return send(json_post(identity_endpoint("accounts:signUp"), PasswordBody{email, password})).map([](AuthResult<std::string> reply) -> AuthResult<void> {
        // Nothing in the reply is needed, so it is read as Ignored, but it still passes through
        // read_reply so that refusals, transport failures and unreadable bodies reach the caller.
        auto any = read_reply<api::json::Ignored>(std::move(reply));
        ORLITH_TRY(any);
        return {};
    });
}

AuthCall<PasswordPolicy> Firebase::password_policy() const
{
    return send(api::Request(api::Method::Get, identity_v2_endpoint("passwordPolicy")))
        .map([](AuthResult<std::string> reply) { return read_reply<PasswordPolicy>(std::move(reply)); });
}

// Follows the password sign-in's two steps, except that the lookup supplies the user id and email
// and that email_verified is not consulted.
AuthCall<Session> Firebase::sign_in_with_custom_token(std::string_view token) const
{
    return send(json_post(identity_endpoint("accounts:signInWithCustomToken"), CustomTokenBody{token}))
        .then([self = *this](AuthResult<std::string> body) -> AuthCall<Session> {
            auto reply = read_reply<CustomTokenReply>(std::move(body));
            if (!reply) {
                return AuthCall<Session>::ready(std::unexpected(std::move(reply.error())));
            }
            auto lookup = self.account(reply->id_token);
            return std::move(lookup).map([reply = std::move(*reply)](AuthResult<Account> account) mutable -> AuthResult<Session> {
                ORLITH_TRY(account);
                return form_session(std::move(account->local_id), std::move(account->email), std::move(reply.id_token),
                                    std::move(reply.refresh_token), reply.expires_in);
            });
        });
}

// Exchanges the stored refresh token for new tokens in one request, without an account lookup. It
// goes to the token endpoint as a form rather than JSON, and send adds the key to it as well.
AuthCall<Session> Firebase::resume(StoredSession const& stored) const
{
    api::Request request(api::Method::Post, token_endpoint_);
    std::string body = "grant_type=refresh_token&refresh_token=";
    // The token is form-encoded because a raw "&", "+" or "=" in it would change how the body is
    // split into fields.
    util::url::append_form_encoded(body, stored.refresh_token);
    request.header("Content-Type", "application/x-www-form-urlencoded");
    request.body(std::move(body));
    // The email is copied into the callback because stored is a reference that may have ended by
    // the time the reply arrives.
    return send(std::move(request)).map([email = stored.email](AuthResult<std::string> body) -> AuthResult<Session> {
        auto reply = read_reply<RefreshReply>(std::move(body));
        ORLITH_TRY(reply);
        // The session takes the refresh token from the reply, not the one that was sent, so a
        // caller that stores sessions should store this one anew.
        return form_session(std::move(reply->user_id), email, std::move(reply->id_token), std::move(reply->refresh_token),
                            reply->expires_in);
    });
}

}  // namespace auth
