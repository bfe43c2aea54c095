// The account area's small requests and the grants of the two channels.

#include "api/small_replies.h"

#include <array>
#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "util/try.h"

namespace util::json {

// The array pairs names with enumerators by position alone: "owner" for Owner, "editor" for
// Editor, "viewer" for Viewer. A role added or moved in the enum needs the same change here.
// Matching is exact, so "Owner" is refused.
template <>
struct Names<api::collaboration_grants::CollaborationRole> {
    static constexpr std::array<std::string_view, 3> list{"owner", "editor", "viewer"};
};
// A role is named by a string only.
template <>
struct Codec<api::collaboration_grants::CollaborationRole> : Word<api::collaboration_grants::CollaborationRole> {};

// The account's small replies are judged whole, skipped keys included.
template <>
struct Schema<api::email_change::SendReply> {
    static constexpr std::string_view name = "SendReply";
    // The member must be present, but its value decides nothing: `{"sent":false}` reads as success
    // and `{}` fails.
    static constexpr auto fields = std::tuple{required("sent", &api::email_change::SendReply::sent)};
    static constexpr TextRule document = TextRule::every_value;
};
template <>
struct Schema<api::email_change::VerifyReply> {
    static constexpr std::string_view name = "VerifyReply";
    // The address is kept as the service wrote it, with spaces and capitals untouched.
    static constexpr auto fields = std::tuple{required("email", &api::email_change::VerifyReply::email)};
    static constexpr TextRule document = TextRule::every_value;
};
template <>
struct Schema<api::security::StatusReply> {
    static constexpr std::string_view name = "StatusReply";
    static constexpr auto fields = std::tuple{required("status", &api::security::StatusReply::status)};
    static constexpr TextRule document = TextRule::every_value;
};
template <>
struct Schema<api::security::DeletionReply> {
    static constexpr std::string_view name = "DeletionReply";
    static constexpr auto fields = std::tuple{required("request_id", &api::security::DeletionReply::request_id)};
    // With this rule `{"request_id":"r","more":1}` reads, since "more" is merely skipped, but a
    // second "more" in the same object fails the whole reply.
    static constexpr TextRule document = TextRule::every_value;
};
template <>
struct Schema<api::feedback::FeedbackReply> {
    static constexpr std::string_view name = "FeedbackReply";
    static constexpr auto fields = std::tuple{required("id", &api::feedback::FeedbackReply::id)};
    static constexpr TextRule document = TextRule::every_value;
};
template <>
struct Schema<api::realtime_tickets::TicketReply> {
    static constexpr std::string_view name = "TicketReply";
    // Only "grant" is read. An extra "expires_in" is skipped, while a reply naming its member
    // "ticket" fails.
    static constexpr auto fields = std::tuple{required("grant", &api::realtime_tickets::TicketReply::grant)};
    static constexpr TextRule document = TextRule::every_value;
};
template <>
struct Schema<api::collaboration_grants::GrantReply> {
    using R = api::collaboration_grants::GrantReply;
    static constexpr std::string_view name = "GrantReply";
    // Both are required, so the Viewer default of GrantReply never stands in for a role the
    // service left out or misspelt.
    static constexpr auto fields = std::tuple{required("grant", &R::grant), required("role", &R::role)};
    static constexpr TextRule document = TextRule::every_value;
};

// Unlike the records above, this one is written, by send_feedback. The order of the fields is the
// order of the keys in the body, and an empty text is still written as "".
template <>
struct Schema<api::feedback::Feedback> {
    using R = api::feedback::Feedback;
    static constexpr std::string_view name = "Feedback";
    static constexpr auto fields = std::tuple{required("message", &R::message), required("source_url", &R::source_url),
                                              required("user_agent", &R::user_agent), required("app_area", &R::app_area)};
};
}  // namespace util::json

namespace api {

// These instantiations emit the decoders whose template comes from decode_impl.h. They must stay
// below the Schema and Codec specializations, which have to be declared before anything
// instantiates them.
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

// Builds the part every call below shares, without the token: a caller either adds it with
// bearer() or hands it to send(). Segments are passed apart so that each is encoded by itself.
Request post(Client const& client, std::initializer_list<std::string_view> segments, json::Body body)
{
    Request request = addressed(client, Method::Post, segments);
    with_body(request, std::move(body));
    return request;
}

}  // namespace

ApiCall<void> Client::send_email_change_code(std::string_view token, std::string_view email) const
{
    auto request = post(*this, {"auth", "email-change", "send"}, json::text_member("email", email));
    // SendReply only says how a body is judged if one arrives; a 2xx without a body is success
    // too, and the decoded value is dropped.
    return send_expecting_nothing<email_change::SendReply>(std::move(request.bearer(token)));
}

ApiCall<std::string> Client::verify_email_change(std::string_view token, std::string_view code) const
{
    auto request = post(*this, {"auth", "email-change", "verify"}, json::text_member("code", code));
    // The lambda names its return type because it returns an error on one path and a plain string
    // on the other.
    return send<email_change::VerifyReply>(std::move(request), token)
        .map([](ApiResult<email_change::VerifyReply> reply) -> ApiResult<std::string> {
            // A failed reply leaves here with its error, so the dereference below only meets a
            // decoded one.
            ORLITH_TRY(reply);
            return std::move(reply->email);
        });
}

ApiCall<void> Client::revoke_sessions(std::string_view token) const
{
    // The request carries `{}` as its body rather than none. Once it succeeds, the token that
    // asked is refused as well.
    auto request = post(*this, {"sessions", "revoke"}, empty_object());
    return send_expecting_nothing<security::StatusReply>(std::move(request.bearer(token)));
}

ApiCall<void> Client::request_account_deletion(std::string_view token, std::string_view confirmation) const
{
    // The confirmation goes out as given; nothing on this side compares it with an expected
    // phrase.
    auto request = post(*this, {"me", "account-deletion-requests"}, json::text_member("confirmation", confirmation));
    return send_expecting_nothing<security::DeletionReply>(std::move(request.bearer(token)));
}

ApiCall<void> Client::send_feedback(std::string_view token, feedback::Feedback const& feedback) const
{
    auto request = post(*this, {"feedback"}, json::write_json(feedback));
    return send_expecting_nothing<feedback::FeedbackReply>(std::move(request.bearer(token)));
}

ApiCall<collaboration_grants::GrantReply> Client::issue_collaboration_grant(std::string_view token,
                                                                            std::string_view project_id) const
{
    // `project_id` is a segment of its own, so "p/1?x" is sent as `p%2F1%3Fx` and can neither add
    // a path level nor start a query.
    auto request = post(*this, {"projects", project_id, "collaboration-grants"}, empty_object());
    return send<collaboration_grants::GrantReply>(std::move(request), token);
}

ApiCall<std::string> Client::issue_realtime_grant(std::string_view token, std::string_view client_id) const
{
    auto request = post(*this, {"realtime", "tickets"}, json::text_member("client_id", client_id));
    // The reply record is unwrapped to its one text, as in verify_email_change; the caller never
    // sees a TicketReply.
    return send<realtime_tickets::TicketReply>(std::move(request), token)
        .map([](ApiResult<realtime_tickets::TicketReply> reply) -> ApiResult<std::string> {
            ORLITH_TRY(reply);
            return std::move(reply->grant);
        });
}

}  // namespace api
