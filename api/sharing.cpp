#include "api/sharing.h"

#include "api/decode_impl.h"
#include "api/rejection.h"
#include "util/try.h"

namespace api::json {

template <>
struct Read<newsletter::NewsletterPreferences> {
    [[nodiscard]] static std::expected<newsletter::NewsletterPreferences, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct NewsletterPreferences");
        newsletter::NewsletterPreferences preferences{
            .changelog = fields.required<bool>("changelog"),
            .tips_offers = fields.required<bool>("tips-offers"),
        };
        return fields.finish(preferences);
    }
};

template <>
struct Read<newsletter::PreferencesReply> {
    [[nodiscard]] static std::expected<newsletter::PreferencesReply, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct PreferencesReply");
        newsletter::PreferencesReply reply{.preferences = fields.required<newsletter::NewsletterPreferences>("preferences")};
        return fields.finish(reply);
    }
};

template <>
struct Read<share_links::ShareLink> {
    [[nodiscard]] static std::expected<share_links::ShareLink, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct ShareLink");
        share_links::ShareLink link{
            .share_token = fields.required<std::string>("share_token"),
            .view_count = fields.required<std::uint64_t>("view_count"),
            .password_protected = fields.required<bool>("password_protected"),
        };
        auto read = fields.finish(std::move(link));
        // The token becomes a path segment of the link's own requests and of its public URL; the
        // endpoint builder drops an empty, "." or ".." segment, so such a token would send the
        // password change or the turn-off to "share-links" itself and publish the site's root.
        if (read && !usable_segment(read->share_token)) {
            return std::unexpected(DecodeError{"share_token: a token that cannot stand as a path segment"});
        }
        return read;
    }
};

template <>
struct Read<share_links::Done> {
    [[nodiscard]] static std::expected<share_links::Done, DecodeError> read(Value const& value)
    {
        // The service answers a turn-off with an object or, from some deployments, an empty array.
        if (is_array(value) && size(value) == 0) {
            return share_links::Done{};
        }
        if (auto object = read_any_object(value, "struct Done"); !object) {
            return std::unexpected(object.error());
        }
        return share_links::Done{};
    }
};

}  // namespace api::json

namespace api {

template ApiResult<newsletter::PreferencesReply> decode<newsletter::PreferencesReply>(std::uint16_t, std::string_view);
template ApiResult<share_links::ShareLink> decode<share_links::ShareLink>(std::uint16_t, std::string_view);
template ApiResult<share_links::Done> decode<share_links::Done>(std::uint16_t, std::string_view);

namespace {

[[nodiscard]] ApiResult<newsletter::NewsletterPreferences> subscriptions_of(ApiResult<newsletter::PreferencesReply> reply)
{
    ORLITH_TRY(reply);
    return reply->preferences;
}

json::Value set_request(newsletter::Topic topic, bool subscribed)
{
    return json::Value{{"topic", topic == newsletter::Topic::Changelog ? "changelog" : "tips-offers"},
                       {"subscribed", subscribed},
                       {"notice_version", newsletter::notice_version}};
}

}  // namespace

ApiCall<newsletter::NewsletterPreferences> Client::newsletter(std::string_view token) const
{
    Request request(Method::Get, endpoint({"me", "newsletter"}));
    return send<newsletter::PreferencesReply>(std::move(request), token).map(&subscriptions_of);
}

ApiCall<newsletter::NewsletterPreferences> Client::set_newsletter(std::string_view token, newsletter::Topic topic,
                                                                  bool subscribed) const
{
    Request request(Method::Patch, endpoint({"me", "newsletter"}));
    with_json(request, set_request(topic, subscribed));
    return send<newsletter::PreferencesReply>(std::move(request), token).map(&subscriptions_of);
}

ApiCall<newsletter::NewsletterPreferences> Client::subscribe_newsletter(std::string_view token) const
{
    Request request(Method::Post, endpoint({"me", "newsletter"}));
    with_json(request, set_request(newsletter::Topic::Changelog, true));
    return send<newsletter::PreferencesReply>(std::move(request), token).map(&subscriptions_of);
}

ApiCall<std::optional<share_links::ShareLink>> Client::share_link(std::string_view token, std::string_view project_id) const
{
    Request request(Method::Get, endpoint({"projects", project_id, "share-links"}));
    return send_unless_empty<share_links::ShareLink>(std::move(request), token)
        .map([](ApiResult<std::optional<share_links::ShareLink>> outcome) -> ApiResult<std::optional<share_links::ShareLink>> {
            // A project without a link may be answered with a refusal meaning "not found".
            if (!outcome && outcome.error().rejection() &&
                outcome.error().rejection()->reason() == rejection::Reason::NotFound) {
                return std::optional<share_links::ShareLink>();
            }
            return outcome;
        });
}

ApiCall<share_links::ShareLink> Client::create_share_link(std::string_view token, std::string_view project_id) const
{
    Request request(Method::Post, endpoint({"projects", project_id, "share-links"}));
    with_json(request, json::Value{{"permission", "view"}});
    return send<share_links::ShareLink>(std::move(request), token);
}

ApiCall<share_links::ShareLink> Client::set_share_password(std::string_view token, std::string_view share_token,
                                                           std::optional<std::string_view> password) const
{
    Request request(Method::Patch, endpoint({"share-links", share_token}));
    with_json(request, json::Value{{"password", password ? json::Value(*password) : json::Value(nullptr)}});
    return send<share_links::ShareLink>(std::move(request), token);
}

ApiCall<void> Client::delete_share_link(std::string_view token, std::string_view share_token) const
{
    Request request(Method::Delete, endpoint({"share-links", share_token}));
    return send_expecting_nothing<share_links::Done>(std::move(request.bearer(token)));
}

}  // namespace api
