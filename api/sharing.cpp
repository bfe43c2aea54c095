// The newsletter subscriptions and a project's share link requests.

#include "api/sharing.h"

#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "api/rejection.h"
#include "util/try.h"

namespace util::json {

// Reads and changes the newsletter subscriptions and handles a project's share link from creation
// to removal. The newsletter calls all get the full preferences back and unwrap them in the same
// way. A link is looked up and created under its project, but afterwards its password and its
// removal are addressed by the share token alone. That token comes out of a decoded reply, so the
// link's reader checks it before any request can be built from it. The bodies are small structs
// that mostly borrow their text and live only while they are written.
template <>
struct Schema<api::newsletter::NewsletterPreferences> {
    using R = api::newsletter::NewsletterPreferences;
    static constexpr std::string_view name = "NewsletterPreferences";
    // The wire key has a hyphen where the member has an underscore. It is the same spelling that
    // set_request sends as the topic.
    static constexpr auto fields = std::tuple{required("changelog", &R::changelog), required("tips-offers", &R::tips_offers)};
};

template <>
struct Schema<api::newsletter::PreferencesReply> {
    static constexpr std::string_view name = "PreferencesReply";
    static constexpr auto fields = std::tuple{required("preferences", &api::newsletter::PreferencesReply::preferences)};
    static constexpr TextRule document = TextRule::every_value;
};

template <>
struct Schema<api::share_links::ShareLink> {
    using R = api::share_links::ShareLink;
    static constexpr std::string_view name = "ShareLink";
    static constexpr auto fields = std::tuple{required("share_token", &R::share_token), required("view_count", &R::view_count),
                                              required("password_protected", &R::password_protected)};
    static constexpr TextRule document = TextRule::every_value;
};

// A link whose token cannot stand as a path segment is refused whole: the token becomes a path
// segment of the link's own requests and of its public URL, and the endpoint builder drops an
// empty, "." or ".." segment, so such a token would send the password change or the turn-off to
// "share-links" itself and publish the site's root.
template <>
struct Codec<api::share_links::ShareLink> {
    // Reads the link by its schema and then adds one check on the token. It calls read_record
    // directly because this Codec is what stands for the type everywhere else.
    [[nodiscard]] static Got<api::share_links::ShareLink> read(Node const& node, Source const& source)
    {
        auto link = read_record<api::share_links::ShareLink>(node, source);
        // The link is tested first, so a failed read keeps its own fault and its missing token is
        // not touched. A reply with the token ".." fails here even if its other members are fine.
        if (link && !api::usable_segment(link->share_token)) {
            return std::unexpected(Fault{"share_token: a token that cannot stand as a path segment", 0});
        }
        return link;
    }
};

template <>
struct Codec<api::share_links::Done> {
    static constexpr TextRule document = TextRule::every_value;
    [[nodiscard]] static Got<api::share_links::Done> read(Node const& node, Source const&)
    {
        // The service answers a turn-off with an object or, from some deployments, an empty array.
        if (node.type == Node::Type::Array && node.items.empty()) {
            return api::share_links::Done{};
        }
        // The node is only checked, and nothing is taken from it: Done carries no data, so {} is
        // as good an answer as a fuller object.
        if (auto fault = read_object(node, "Done")) {
            return std::unexpected(std::move(*fault));
        }
        return api::share_links::Done{};
    }
};

// The bodies the client sends.
namespace sharing_wire {

// Both texts are views and must outlive the struct. It is used as a temporary inside set_request,
// where they refer to literals and the notice version constant.
struct NewsletterChoice {
    std::string_view topic;
    bool subscribed = false;
    std::string_view notice_version;
};

// A new link is always a viewing one.
struct LinkCreation {};

// None takes the password away.
struct LinkPassword {
    std::optional<std::string_view> password;
};

}  // namespace sharing_wire

template <>
struct Schema<sharing_wire::NewsletterChoice> {
    using R = sharing_wire::NewsletterChoice;
    static constexpr std::string_view name = "NewsletterChoice";
    static constexpr auto fields = std::tuple{required("topic", &R::topic), required("subscribed", &R::subscribed),
                                              required("notice_version", &R::notice_version)};
};

template <>
struct Schema<sharing_wire::LinkCreation> {
    static constexpr std::string_view name = "LinkCreation";
    // The struct has no members, so the body comes from the schema alone: {"permission":"view"}.
    static constexpr auto fields = std::tuple{constant("permission", "view")};
};

template <>
struct Schema<sharing_wire::LinkPassword> {
    static constexpr std::string_view name = "LinkPassword";
    // Required, so that an empty password is written as {"password":null}. With optional the key
    // would vanish and the body would no longer ask for the password to be taken away.
    static constexpr auto fields = std::tuple{required("password", &sharing_wire::LinkPassword::password)};
};

}  // namespace util::json

namespace api {

template ApiResult<newsletter::PreferencesReply> decode<newsletter::PreferencesReply>(std::uint16_t, std::string_view);
template ApiResult<share_links::ShareLink> decode<share_links::ShareLink>(std::uint16_t, std::string_view);
template ApiResult<share_links::Done> decode<share_links::Done>(std::uint16_t, std::string_view);

namespace {

// Unwraps the reply for the three newsletter calls. An error leaves through the first line, before
// the preferences are read.
[[nodiscard]] ApiResult<newsletter::NewsletterPreferences> subscriptions_of(ApiResult<newsletter::PreferencesReply> reply)
{
    ORLITH_TRY(reply);
    return reply->preferences;
}

[[nodiscard]] json::Body set_request(newsletter::Topic topic, bool subscribed)
{
    // Changelog has its own word and any other topic is written as "tips-offers", so a further
    // topic needs a case here. Each choice also carries the notice version, whether it subscribes
    // or unsubscribes.
    return json::write_json(json::sharing_wire::NewsletterChoice{
        topic == newsletter::Topic::Changelog ? "changelog" : "tips-offers", subscribed, newsletter::notice_version});
}

}  // namespace

ApiCall<newsletter::NewsletterPreferences> Client::newsletter(std::string_view token) const
{
    Request request = addressed(*this, Method::Get, {"me", "newsletter"});
    return send<newsletter::PreferencesReply>(std::move(request), token).map(&subscriptions_of);
}

// Changes one topic per call but returns the state of both, so a caller can replace what it holds
// with the result.
ApiCall<newsletter::NewsletterPreferences> Client::set_newsletter(std::string_view token, newsletter::Topic topic,
                                                                  bool subscribed) const
{
    Request request = addressed(*this, Method::Patch, {"me", "newsletter"});
    with_body(request, set_request(topic, subscribed));
    return send<newsletter::PreferencesReply>(std::move(request), token).map(&subscriptions_of);
}

ApiCall<newsletter::NewsletterPreferences> Client::subscribe_newsletter(std::string_view token) const
{
    Request request = addressed(*this, Method::Post, {"me", "newsletter"});
    // The body is the one set_newsletter would send for Changelog and true; only the method
    // differs, POST instead of PATCH.
    with_body(request, set_request(newsletter::Topic::Changelog, true));
    return send<newsletter::PreferencesReply>(std::move(request), token).map(&subscriptions_of);
}

ApiCall<std::optional<share_links::ShareLink>> Client::share_link(std::string_view token, std::string_view project_id) const
{
    Request request = addressed(*this, Method::Get, {"projects", project_id, "share-links"});
    // The result is an optional inside a result: an empty optional means the project has no link,
    // and an error means the question was not answered.
    return send_unless_empty<share_links::ShareLink>(std::move(request), token)
        .map([](ApiResult<std::optional<share_links::ShareLink>> outcome) -> ApiResult<std::optional<share_links::ShareLink>> {
            // A project without a link may be answered with a refusal meaning "not found".
            if (!outcome && outcome.error().rejection() &&
                outcome.error().rejection()->reason() == rejection::Reason::NotFound) {
                // Turns that one refusal into a success without a link, the same value a caller
                // gets for an empty reply. All other failures are returned as they came.
                return std::optional<share_links::ShareLink>();
            }
            return outcome;
        });
}

ApiCall<share_links::ShareLink> Client::create_share_link(std::string_view token, std::string_view project_id) const
{
    // A link does not exist yet, so the project addresses it. The token in the returned link is
    // what the password and removal calls need.
    Request request = addressed(*this, Method::Post, {"projects", project_id, "share-links"});
    with_body(request, json::write_json(json::sharing_wire::LinkCreation{}));
    return send<share_links::ShareLink>(std::move(request), token);
}

ApiCall<share_links::ShareLink> Client::set_share_password(std::string_view token, std::string_view share_token,
                                                           std::optional<std::string_view> password) const
{
    Request request = addressed(*this, Method::Patch, {"share-links", share_token});
    // No password is sent as null and removes the protection. An empty string is still a value and
    // is passed on as one, so a caller that means removal must pass an empty optional.
    with_body(request, json::write_json(json::sharing_wire::LinkPassword{password}));
    return send<share_links::ShareLink>(std::move(request), token);
}

ApiCall<void> Client::delete_share_link(std::string_view token, std::string_view share_token) const
{
    Request request = addressed(*this, Method::Delete, {"share-links", share_token});
    // The token of the writer goes on the request here, as this send function takes none. It is
    // not the share token, which is already part of the path.
    return send_expecting_nothing<share_links::Done>(std::move(request.bearer(token)));
}

}  // namespace api
