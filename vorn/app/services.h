#pragma once

// The services an application is built with: the source of its assets and the HTTP client that
// framework elements (remote images) use.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "util/error.h"
#include "vorn/base/runtime.h"
#include "vorn/scene/asset_source.h"

namespace vorn {

enum class RedirectPolicy : std::uint8_t { NoFollow, FollowAll };

struct HttpRequest {
    std::string method;
    std::string uri;
    std::multimap<std::string, std::string> headers;
    std::string body;
    RedirectPolicy redirects = RedirectPolicy::NoFollow;
};

struct HttpResponse {
    std::uint16_t status = 0;
    std::multimap<std::string, std::string> headers;
    std::string body;
};

// The HTTP client that framework elements (remote images) use.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual std::optional<std::string> user_agent() const = 0;
    virtual Task<util::Result<HttpResponse>> send(HttpRequest request) = 0;

    // A GET of `uri` with `body`, following redirects when asked.
    Task<util::Result<HttpResponse>> get(std::string_view uri, std::string body, bool follow_redirects);
    // A POST of a JSON body.
    Task<util::Result<HttpResponse>> post_json(std::string_view uri, std::string body);

    // The request-building check of an address: a scheme, "://" and a host.
    static util::Result<void> check_uri(std::string_view uri);
};

// The client an application has until one is installed: every request fails with
// "No HttpClient available".
class NullHttpClient final : public HttpClient {
public:
    std::optional<std::string> user_agent() const override { return std::nullopt; }
    Task<util::Result<HttpResponse>> send(HttpRequest request) override;
};

}  // namespace vorn
