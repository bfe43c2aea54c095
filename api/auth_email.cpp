// The e-mail sign-in requests made before a session exists.

#include "api/auth_email.h"

#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "util/try.h"

namespace util::json {

namespace auth_email_wire {

// Whether the account is new: absent or null is not.
struct NewUser {
    // Null has to be caught before the bool codec gets the node, because it stands for false here.
    // Nodes of other types go on to that codec, which accepts or refuses them. An absent key
    // leaves the reply's member at its initial false.
    [[nodiscard]] static Got<bool> read(Node const& node, Source const& source)
    {
        if (node.type == Node::Type::Null) {
            return false;
        }
        return Codec<bool>::read(node, source);
    }
};

// The code check's body.
struct EmailAndCode {
    // Both members only borrow their text, so the strings behind them must live until the body has
    // been written.
    std::string_view email;
    std::string_view code;
};

}  // namespace auth_email_wire

template <>
struct Schema<auth_email_wire::EmailAndCode> {
    static constexpr std::string_view name = "EmailAndCode";
    static constexpr auto fields =
        std::tuple{required("email", &auth_email_wire::EmailAndCode::email), required("code", &auth_email_wire::EmailAndCode::code)};
};

// What the code check and the browser sign-in's ticket exchange both answer: a custom token, and
// whether its account is new.
template <typename R>
constexpr auto signed_in_fields =
    std::tuple{required("custom_token", &R::custom_token), optional<auth_email_wire::NewUser>("is_new_user", &R::is_new_user)};

// The sign-in replies are judged whole, skipped keys included.
template <>
struct Schema<api::auth_email::CodeReply> {
    using R = api::auth_email::CodeReply;
    static constexpr std::string_view name = "CodeReply";
    static constexpr auto fields = std::tuple{required("sent", &R::sent), required("cooldown_seconds", &R::cooldown_seconds)};
    static constexpr TextRule document = TextRule::every_value;
};

template <>
struct Schema<api::auth_email::LookupReply> {
    using R = api::auth_email::LookupReply;
    static constexpr std::string_view name = "LookupReply";
    // The provider may be missing even when the account exists; look_up_email then reports an
    // account without a sign-in method.
    static constexpr auto fields = std::tuple{required("exists", &R::exists), optional("provider", &R::provider)};
    static constexpr TextRule document = TextRule::every_value;
};

template <>
struct Schema<api::auth_email::VerifyReply> {
    static constexpr std::string_view name = "VerifyReply";
    // Shared with ExchangeReply through the template above, so a change to signed_in_fields alters
    // how both replies are read. R needs members named custom_token and is_new_user.
    static constexpr auto fields = signed_in_fields<api::auth_email::VerifyReply>;
    static constexpr TextRule document = TextRule::every_value;
};

template <>
struct Schema<api::desktop_auth::ExchangeReply> {
    static constexpr std::string_view name = "ExchangeReply";
    static constexpr auto fields = signed_in_fields<api::desktop_auth::ExchangeReply>;
    static constexpr TextRule document = TextRule::every_value;
};

// Specializes Codec directly instead of Schema, as there are no fields to list. The document rule
// that the other replies put in their Schema therefore stands here.
template <>
struct Codec<api::auth_email::ResetReply> {
    static constexpr TextRule document = TextRule::every_value;
    [[nodiscard]] static Got<api::auth_email::ResetReply> read(Node const& node, Source const&)
    {
        // read_object hands back a fault when the node is not acceptable, so a true condition is
        // the failing case. Whatever members the object has are ignored.
        if (auto fault = read_object(node, "ResetReply")) {
            return std::unexpected(std::move(*fault));
        }
        return api::auth_email::ResetReply{};
    }
};

}  // namespace util::json

namespace api {

// These follow the Schema and Codec specializations above, which must be declared before anything
// instantiates them. A new reply type needs its specialization up there and its own line here.
template ApiResult<auth_email::CodeReply> decode<auth_email::CodeReply>(std::uint16_t, std::string_view);
template ApiResult<auth_email::LookupReply> decode<auth_email::LookupReply>(std::uint16_t, std::string_view);
template ApiResult<auth_email::VerifyReply> decode<auth_email::VerifyReply>(std::uint16_t, std::string_view);
template ApiResult<auth_email::ResetReply> decode<auth_email::ResetReply>(std::uint16_t, std::string_view);
template ApiResult<desktop_auth::ExchangeReply> decode<desktop_auth::ExchangeReply>(std::uint16_t, std::string_view);

namespace {

// Changes the request it is given and returns that same one, so callers may ignore the result. The
// three requests that send nothing but an address share it, which keeps the key "email" in one
// place.
Request& email_body(Request& request, std::string_view email)
{
    return with_body(request, json::text_member("email", email));
}

}  // namespace

// Turns the wire reply into a CodeRequest, whose cooldown is a typed duration rather than a bare
// count of seconds. A reply with sent false is still a success; the caller has to look at the
// flag.
ApiCall<auth_email::CodeRequest> Client::send_email_code(std::string_view email) const
{
    Request request = addressed(*this, Method::Post, {"auth", "email-code", "send"});
    email_body(request, email);
    return send_without_token<auth_email::CodeReply>(std::move(request))
        .map([](ApiResult<auth_email::CodeReply> reply) -> ApiResult<auth_email::CodeRequest> {
            ORLITH_TRY(reply);
            // Seconds beyond what a duration holds are clamped rather than wrapped.
            auto const seconds = std::min<std::uint64_t>(reply->cooldown_seconds, INT64_MAX);
            // After the clamp the cast cannot change the value: 60 stays 60 seconds, while 2^63
            // has already become 2^63 - 1 and so does not turn negative.
            return auth_email::CodeRequest{reply->sent, std::chrono::seconds(static_cast<std::int64_t>(seconds))};
        });
}

// Gives three successful answers: an empty optional when no account exists, an account without a
// method when its provider is unknown, and an account with one. A failed request is an error and
// never looks like a missing account.
ApiCall<std::optional<auth_email::EmailAccount>> Client::look_up_email(std::string_view email) const
{
    Request request = addressed(*this, Method::Post, {"auth", "email-lookup"});
    email_body(request, email);
    return send_without_token<auth_email::LookupReply>(std::move(request))
        .map([](ApiResult<auth_email::LookupReply> reply) -> ApiResult<std::optional<auth_email::EmailAccount>> {
            ORLITH_TRY(reply);
            if (!reply->exists) {
                return std::optional<auth_email::EmailAccount>();
            }
            auth_email::EmailAccount account;
            // The method stays empty when the provider is absent and also when it is blank, since
            // parse gives none for white space alone. " google " becomes Google, and an unlisted
            // word such as "github" becomes Other holding that word.
            if (reply->provider) {
                account.method = auth_email::SignInMethod::parse(*reply->provider);
            }
            return std::optional<auth_email::EmailAccount>(std::move(account));
        });
}

ApiCall<auth_email::VerifyReply> Client::verify_email_code(std::string_view email, std::string_view code) const
{
    Request request = addressed(*this, Method::Post, {"auth", "email-code", "verify"});
    // The temporary EmailAndCode borrows both arguments and lasts until the end of this statement,
    // by which time write_json has read it.
    with_body(request, json::write_json(json::auth_email_wire::EmailAndCode{email, code}));
    return send_without_token<auth_email::VerifyReply>(std::move(request));
}

// ResetReply names the shape expected of the answer, but it carries nothing a caller could use,
// hence the void result.
ApiCall<void> Client::send_password_reset(std::string_view email) const
{
    Request request = addressed(*this, Method::Post, {"auth", "password-reset", "send"});
    email_body(request, email);
    return send_expecting_nothing<auth_email::ResetReply>(std::move(request));
}

// The ticket travels in the body and no identity token is sent, because this exchange is what
// yields the custom token to sign in with.
ApiCall<desktop_auth::ExchangeReply> Client::exchange_desktop_ticket(std::string_view ticket) const
{
    Request request = addressed(*this, Method::Post, {"desktop", "auth", "exchange"});
    with_body(request, json::text_member("ticket", ticket));
    return send_without_token<desktop_auth::ExchangeReply>(std::move(request));
}

}  // namespace api

namespace api::auth_email {

std::optional<SignInMethod> SignInMethod::parse(std::string_view text)
{
    // Lists the six ASCII white space characters itself, so the result does not depend on the
    // locale and a char with a negative value needs no special care, as it would with
    // std::isspace.
    auto const blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    // The emptiness test must come first: front() on an empty view is undefined, and text made of
    // blanks alone is used up entirely by this loop.
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // Tested after trimming, so "   " counts as empty just like "".
    if (text.empty()) {
        return std::nullopt;
    }
    // The comparisons are case sensitive: "Email" matches none of them and ends up as Other with
    // the word "Email".
    if (text == "email") {
        return SignInMethod(Email, std::string(text));
    }
    if (text == "google") {
        return SignInMethod(Google, std::string(text));
    }
    if (text == "apple") {
        return SignInMethod(Apple, std::string(text));
    }
    return SignInMethod(Other, std::string(text));
}

}  // namespace api::auth_email
