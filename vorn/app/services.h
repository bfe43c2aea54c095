#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "util/error.h"
#include "util/shared_string.h"
#include "vorn/app/runtime.h"

namespace vorn {

// The bytes of an asset: static (embedded) or owned.
using AssetData = std::variant<std::span<std::uint8_t const>, std::vector<std::uint8_t>>;

// Where icons, images and fonts are loaded from. A path the source does not hold is absent, not an
// error.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual util::Result<std::optional<AssetData>> load(std::string_view path) = 0;
    virtual util::Result<std::vector<util::SharedString>> list(std::string_view path) = 0;
};

// The source an application has until start-up gives it one: it holds nothing.
class EmptyAssetSource final : public AssetSource {
public:
    util::Result<std::optional<AssetData>> load(std::string_view) override { return std::nullopt; }
    util::Result<std::vector<util::SharedString>> list(std::string_view) override
    {
        return std::vector<util::SharedString>{};
    }
};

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
