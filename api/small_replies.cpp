#include "api/small_replies.h"

#include <array>

#include "api/decode_impl.h"
#include "util/try.h"

namespace api::collaboration_grants {
namespace {
constexpr std::array<std::pair<std::string_view, CollaborationRole>, 3> roles{{
    {"owner", CollaborationRole::Owner},
    {"editor", CollaborationRole::Editor},
    {"viewer", CollaborationRole::Viewer},
}};
}  // namespace
}  // namespace api::collaboration_grants

namespace api::json {

template <>
struct Read<email_change::SendReply> {
    static auto read(Value const& value) { return read_one(value, "struct SendReply", "sent", &email_change::SendReply::sent); }
};
template <>
struct Read<email_change::VerifyReply> {
    static auto read(Value const& value)
    {
        return read_one(value, "struct VerifyReply", "email", &email_change::VerifyReply::email);
    }
};
template <>
struct Read<security::StatusReply> {
    static auto read(Value const& value)
    {
        return read_one(value, "struct StatusReply", "status", &security::StatusReply::status);
    }
};
template <>
struct Read<security::DeletionReply> {
    static auto read(Value const& value)
    {
        return read_one(value, "struct DeletionReply", "request_id", &security::DeletionReply::request_id);
    }
};
template <>
struct Read<feedback::FeedbackReply> {
    static auto read(Value const& value) { return read_one(value, "struct FeedbackReply", "id", &feedback::FeedbackReply::id); }
};
template <>
struct Read<realtime_tickets::TicketReply> {
    static auto read(Value const& value)
    {
        return read_one(value, "struct TicketReply", "grant", &realtime_tickets::TicketReply::grant);
    }
};

template <>
struct Read<collaboration_grants::CollaborationRole> {
    [[nodiscard]] static std::expected<collaboration_grants::CollaborationRole, DecodeError> read(Value const& value)
    {
        return read_word(value, Words<collaboration_grants::CollaborationRole>(collaboration_grants::roles));
    }
};

template <>
struct Read<collaboration_grants::GrantReply> {
    [[nodiscard]] static std::expected<collaboration_grants::GrantReply, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct GrantReply");
        collaboration_grants::GrantReply reply{
            .grant = fields.required<std::string>("grant"),
            .role = fields.required<collaboration_grants::CollaborationRole>("role"),
        };
        return fields.finish(std::move(reply));
    }
};

}  // namespace api::json

namespace api {

template ApiResult<email_change::SendReply> decode<email_change::SendReply>(std::uint16_t, std::string_view);
template ApiResult<email_change::VerifyReply> decode<email_change::VerifyReply>(std::uint16_t, std::string_view);
template ApiResult<security::StatusReply> decode<security::StatusReply>(std::uint16_t, std::string_view);
template ApiResult<security::DeletionReply> decode<security::DeletionReply>(std::uint16_t, std::string_view);
template ApiResult<feedback::FeedbackReply> decode<feedback::FeedbackReply>(std::uint16_t, std::string_view);
template ApiResult<collaboration_grants::GrantReply> decode<collaboration_grants::GrantReply>(std::uint16_t,
                                                                                             std::string_view);
template ApiResult<realtime_tickets::TicketReply> decode<realtime_tickets::TicketReply>(std::uint16_t,
                                                                                        std::string_view);

namespace {

Request post(Client const& client, std::initializer_list<std::string_view> segments, json::Value const& body)
{
    Request request(Method::Post, client.endpoint(segments));
    with_json(request, body);
    return request;
}

}  // namespace

ApiCall<void> Client::send_email_change_code(std::string_view token, std::string_view email) const
{
    auto request = post(*this, {"auth", "email-change", "send"}, json::Value{{"email", email}});
    return send_expecting_nothing<email_change::SendReply>(std::move(request.bearer(token)));
}

ApiCall<std::string> Client::verify_email_change(std::string_view token, std::string_view code) const
{
    auto request = post(*this, {"auth", "email-change", "verify"}, json::Value{{"code", code}});
    return send<email_change::VerifyReply>(std::move(request), token)
        .map([](ApiResult<email_change::VerifyReply> reply) -> ApiResult<std::string> {
            ORLITH_TRY(reply);
            return std::move(reply->email);
        });
}

ApiCall<void> Client::revoke_sessions(std::string_view token) const
{
    auto request = post(*this, {"sessions", "revoke"}, empty_object());
    return send_expecting_nothing<security::StatusReply>(std::move(request.bearer(token)));
}

ApiCall<void> Client::request_account_deletion(std::string_view token, std::string_view confirmation) const
{
    auto request = post(*this, {"me", "account-deletion-requests"}, json::Value{{"confirmation", confirmation}});
    return send_expecting_nothing<security::DeletionReply>(std::move(request.bearer(token)));
}

ApiCall<void> Client::send_feedback(std::string_view token, feedback::Feedback const& feedback) const
{
    auto request = post(*this, {"feedback"},
                        json::Value{{"message", feedback.message},
                                    {"source_url", feedback.source_url},
                                    {"user_agent", feedback.user_agent},
                                    {"app_area", feedback.app_area}});
    return send_expecting_nothing<feedback::FeedbackReply>(std::move(request.bearer(token)));
}

ApiCall<collaboration_grants::GrantReply> Client::issue_collaboration_grant(std::string_view token,
                                                                            std::string_view project_id) const
{
    auto request = post(*this, {"projects", project_id, "collaboration-grants"}, empty_object());
    return send<collaboration_grants::GrantReply>(std::move(request), token);
}

ApiCall<std::string> Client::issue_realtime_grant(std::string_view token, std::string_view client_id) const
{
    auto request = post(*this, {"realtime", "tickets"}, json::Value{{"client_id", client_id}});
    return send<realtime_tickets::TicketReply>(std::move(request), token)
        .map([](ApiResult<realtime_tickets::TicketReply> reply) -> ApiResult<std::string> {
            ORLITH_TRY(reply);
            return std::move(reply->grant);
        });
}

}  // namespace api
