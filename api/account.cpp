// The account profile's requests: reading, updating and the profile image.

#include "api/account.h"

#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "util/try.h"

namespace util::json {

// full_name and preferred_name are both required, so a reply whose profile lacks either one fails
// to decode instead of yielding a half-filled Profile.
template <>
struct Schema<api::account::Profile> {
    using R = api::account::Profile;
    static constexpr std::string_view name = "Profile";
    static constexpr auto fields = std::tuple{required("full_name", &R::full_name), required("preferred_name", &R::preferred_name)};
};

template <>
struct Schema<api::account::ProfileReply> {
    static constexpr std::string_view name = "ProfileReply";
    static constexpr auto fields = std::tuple{optional("profile", &api::account::ProfileReply::profile)};
    static constexpr TextRule document = TextRule::every_value;
};

// Only the names given change.
template <>
struct Schema<api::account::ProfileUpdate> {
    using R = api::account::ProfileUpdate;
    static constexpr std::string_view name = "ProfileUpdate";
    static constexpr auto fields = std::tuple{optional("full_name", &R::full_name), optional("preferred_name", &R::preferred_name)};
};

}  // namespace util::json

namespace api {

// Stands below the Schema specializations on purpose: a specialization has to be declared before
// the first use that would instantiate it.
template ApiResult<account::ProfileReply> decode<account::ProfileReply>(std::uint16_t, std::string_view);

// A caller has two levels to check: a failed result means the request went wrong, while a
// successful one holding an empty optional means the account has no profile yet.
ApiCall<std::optional<account::Profile>> Client::profile(std::string_view token) const
{
    return send<account::ProfileReply>(addressed(*this, Method::Get, {"me", "profile"}), token)
        .map([](ApiResult<account::ProfileReply> reply) -> ApiResult<std::optional<account::Profile>> {
            ORLITH_TRY(reply);
            return std::move(reply->profile);
        });
}

// Unlike profile(), this promises a Profile, so a successful reply without one is turned into a
// decode error here.
ApiCall<account::Profile> Client::update_profile(std::string_view token, account::ProfileUpdate const& update) const
{
    Request request = addressed(*this, Method::Patch, {"me", "profile"});
    // The schema leaves absent members out: an update holding just preferred_name "Ada" is written
    // as {"preferred_name":"Ada"}, and full_name stays as it was.
    with_body(request, json::write_json(update));
    return send<account::ProfileReply>(std::move(request), token)
        .map([](ApiResult<account::ProfileReply> reply) -> ApiResult<account::Profile> {
            ORLITH_TRY(reply);
            if (!reply->profile) {
                return std::unexpected(ApiError::decode(DecodeError{"the reply holds no profile"}));
            }
            return std::move(*reply->profile);
        });
}

ApiCall<std::vector<std::uint8_t>> Client::image(Url const& url) const
{
    // Used as given, never joined to the API base, and never with the identity token: the URL
    // can point at any host.
    Request request(Method::Get, url);
    // Goes straight to the HTTP client rather than through send, since the body is raw bytes to
    // hand back and not JSON to decode. The limit makes an oversized body end as TooLarge, handled
    // below.
    return http_.execute(std::move(request), Exchange{.body_limit = image_limit})
        .map([](HttpResult reply) -> ApiResult<std::vector<std::uint8_t>> {
            if (!reply) {
                if (reply.error().kind == HttpError::Kind::TooLarge) {
                    // As if the host had refused the body as too large.
                    return std::unexpected(ApiError::rejected(Rejection::from_response(413, {})));
                }
                return std::unexpected(ApiError::transport(std::move(reply.error())));
            }
            // One comparison covers both ends of 200 to 299. 204 gives 4 and passes, 300 gives 100
            // and is refused, and 199 gives -1, which the unsigned cast turns into 65535, refused
            // too.
            if (static_cast<std::uint16_t>(reply->status - 200) >= 100) {
                return std::unexpected(ApiError::rejected(Rejection::from_response(reply->status, {})));
            }
            // An empty body with a 2xx status is a success and gives an empty vector.
            return std::vector<std::uint8_t>(reply->body.begin(), reply->body.end());
        });
}

}  // namespace api
