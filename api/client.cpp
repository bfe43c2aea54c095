// The REST client's endpoints and its one exchange.

#include "api/client.h"

namespace api {

std::expected<Client, InvalidBaseUrl> Client::create(HttpClient http, Url base)
{
    // The parser has lower-cased the scheme already, so "HTTPS://..." arrives here as "https".
    if ((base.scheme() != "http" && base.scheme() != "https") || !base.can_be_base()) {
        return std::unexpected(InvalidBaseUrl{base.text()});
    }
    return Client(std::move(http), std::move(base));
}

Url Client::endpoint(std::span<std::string_view const> segments) const
{
    std::string path(base_.path());
    // One trailing slash goes (only one: a base path ending in two keeps one).
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    for (std::string_view segment : segments) {
        if (segment == "." || segment == "..") {
            continue;
        }
        if (path != "/") {
            path += '/';
        }
        util::url::append_path_segment(path, segment);
    }
    return base_.with_path(path);
}

ApiCall<Response> Client::exchange(Request request, Exchange options) const
{
    return http_.execute(std::move(request), options).map([](HttpResult reply) -> ApiResult<Response> {
        if (!reply) {
            return std::unexpected(ApiError::transport(std::move(reply.error())));
        }
        return std::move(*reply);
    });
}

}  // namespace api
