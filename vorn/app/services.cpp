// The HTTP client framework elements fetch with, and the one that refuses every request.

#include "vorn/app/services.h"

#include <algorithm>
#include <cctype>

namespace vorn {

util::Result<void> HttpClient::check_uri(std::string_view uri)
{
    auto const separator = uri.find("://");
    // A separator at 0, as in "://host", leaves no scheme. Rejecting it here is what lets
    // scheme.front() be called below.
    if (separator == std::string_view::npos || separator == 0) {
        return util::fail(fmt::format("invalid uri {:?}: missing scheme", uri));
    }
    auto const scheme = uri.substr(0, separator);
    // The character functions are undefined for negative values, hence the casts to unsigned char.
    bool const scheme_ok = std::isalpha(static_cast<unsigned char>(scheme.front())) &&
                           std::all_of(scheme.begin(), scheme.end(), [](char c) {
                               return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                           });
    if (!scheme_ok) {
        return util::fail(fmt::format("invalid uri {:?}: invalid scheme", uri));
    }
    auto const rest = uri.substr(separator + 3);
    auto const host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || std::any_of(host.begin(), host.end(), [](char c) {
            return std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c));
        })) {
        return util::fail(fmt::format("invalid uri {:?}: invalid authority", uri));
    }
    return {};
}

Task<util::Result<HttpResponse>> HttpClient::get(std::string_view uri, std::string body, bool follow_redirects)
{
    // A bad address becomes an already finished task holding the error, so callers meet it the
    // same way as a failed send, and send is not called.
    if (auto checked = check_uri(uri); !checked) {
        return Task<util::Result<HttpResponse>>::ready(std::unexpected(std::move(checked.error())));
    }
    return send(HttpRequest{"GET", std::string(uri), {}, std::move(body),
                            follow_redirects ? RedirectPolicy::FollowAll : RedirectPolicy::NoFollow});
}

Task<util::Result<HttpResponse>> HttpClient::post_json(std::string_view uri, std::string body)
{
    if (auto checked = check_uri(uri); !checked) {
        return Task<util::Result<HttpResponse>>::ready(std::unexpected(std::move(checked.error())));
    }
    return send(HttpRequest{"POST", std::string(uri), {{"Content-Type", "application/json"}}, std::move(body),
                            RedirectPolicy::NoFollow});
}

Task<util::Result<HttpResponse>> NullHttpClient::send(HttpRequest)
{
    // The request goes unread. Through get or post_json a malformed address fails earlier with its
    // own message.
    return Task<util::Result<HttpResponse>>::ready(util::fail("No HttpClient available"));
}

}  // namespace vorn
