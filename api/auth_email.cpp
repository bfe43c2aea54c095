#include "api/auth_email.h"

#include "api/decode_impl.h"
#include "util/try.h"

namespace api::json {

template <>
struct Read<auth_email::CodeReply> {
    [[nodiscard]] static std::expected<auth_email::CodeReply, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct CodeReply");
        auth_email::CodeReply reply{
            .sent = fields.required<bool>("sent"),
            .cooldown_seconds = fields.required<std::uint64_t>("cooldown_seconds"),
        };
        return fields.finish(reply);
    }
};

template <>
struct Read<auth_email::LookupReply> {
    [[nodiscard]] static std::expected<auth_email::LookupReply, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct LookupReply");
        auth_email::LookupReply reply{
            .exists = fields.required<bool>("exists"),
            .provider = fields.optional<std::string>("provider"),
        };
        return fields.finish(std::move(reply));
    }
};

template <>
struct Read<auth_email::VerifyReply> {
    [[nodiscard]] static std::expected<auth_email::VerifyReply, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct VerifyReply");
        auth_email::VerifyReply reply{
            .custom_token = fields.required<std::string>("custom_token"),
            .is_new_user = fields.optional<bool>("is_new_user").value_or(false),
        };
        return fields.finish(std::move(reply));
    }
};

template <>
struct Read<desktop_auth::ExchangeReply> {
    [[nodiscard]] static std::expected<desktop_auth::ExchangeReply, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct ExchangeReply");
        desktop_auth::ExchangeReply reply{
            .custom_token = fields.required<std::string>("custom_token"),
            .is_new_user = fields.optional<bool>("is_new_user").value_or(false),
        };
        return fields.finish(std::move(reply));
    }
};

template <>
struct Read<auth_email::ResetReply> {
    [[nodiscard]] static std::expected<auth_email::ResetReply, DecodeError> read(Value const& value)
    {
        if (auto object = read_any_object(value, "struct ResetReply"); !object) {
            return std::unexpected(object.error());
        }
        return auth_email::ResetReply{};
    }
};

}  // namespace api::json

namespace api {

template ApiResult<auth_email::CodeReply> decode<auth_email::CodeReply>(std::uint16_t, std::string_view);
template ApiResult<auth_email::LookupReply> decode<auth_email::LookupReply>(std::uint16_t, std::string_view);
template ApiResult<auth_email::VerifyReply> decode<auth_email::VerifyReply>(std::uint16_t, std::string_view);
template ApiResult<auth_email::ResetReply> decode<auth_email::ResetReply>(std::uint16_t, std::string_view);
template ApiResult<desktop_auth::ExchangeReply> decode<desktop_auth::ExchangeReply>(std::uint16_t, std::string_view);

namespace {

Request& email_body(Request& request, std::string_view email)
{
    return with_json(request, json::Value{{"email", email}});
}

}  // namespace

ApiCall<auth_email::CodeRequest> Client::send_email_code(std::string_view email) const
{
    Request request(Method::Post, endpoint({"auth", "email-code", "send"}));
    email_body(request, email);
    return send_without_token<auth_email::CodeReply>(std::move(request))
        .map([](ApiResult<auth_email::CodeReply> reply) -> ApiResult<auth_email::CodeRequest> {
            ORLITH_TRY(reply);
            // Seconds beyond what a duration holds are clamped rather than wrapped.
            auto const seconds = std::min<std::uint64_t>(reply->cooldown_seconds, INT64_MAX);
            return auth_email::CodeRequest{reply->sent, std::chrono::seconds(static_cast<std::int64_t>(seconds))};
        });
}

ApiCall<std::optional<auth_email::EmailAccount>> Client::look_up_email(std::string_view email) const
{
    Request request(Method::Post, endpoint({"auth", "email-lookup"}));
    email_body(request, email);
    return send_without_token<auth_email::LookupReply>(std::move(request))
        .map([](ApiResult<auth_email::LookupReply> reply) -> ApiResult<std::optional<auth_email::EmailAccount>> {
            ORLITH_TRY(reply);
            if (!reply->exists) {
                return std::optional<auth_email::EmailAccount>();
            }
            auth_email::EmailAccount account;
            if (reply->provider) {
                account.method = auth_email::SignInMethod::parse(*reply->provider);
            }
            return std::optional<auth_email::EmailAccount>(std::move(account));
        });
}

ApiCall<auth_email::VerifyReply> Client::verify_email_code(std::string_view email, std::string_view code) const
{
    Request request(Method::Post, endpoint({"auth", "email-code", "verify"}));
    with_json(request, json::Value{{"email", email}, {"code", code}});
    return send_without_token<auth_email::VerifyReply>(std::move(request));
}

ApiCall<void> Client::send_password_reset(std::string_view email) const
{
    Request request(Method::Post, endpoint({"auth", "password-reset", "send"}));
    email_body(request, email);
    return send_expecting_nothing<auth_email::ResetReply>(std::move(request));
}

ApiCall<desktop_auth::ExchangeReply> Client::exchange_desktop_ticket(std::string_view ticket) const
{
    Request request(Method::Post, endpoint({"desktop", "auth", "exchange"}));
    with_json(request, json::Value{{"ticket", ticket}});
    return send_without_token<desktop_auth::ExchangeReply>(std::move(request));
}

}  // namespace api

namespace api::auth_email {

std::optional<SignInMethod> SignInMethod::parse(std::string_view text)
{
    auto const blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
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
