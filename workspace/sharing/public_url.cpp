// Where a shared project can be viewed.

#include "workspace/sharing/public_url.h"

#include "api/sharing.h"
#include "api/url.h"

namespace workspace::sharing {

util::url::Url origin_of(util::url::Url const& url)
{
    std::string text(url.scheme());
    text += "://";
    text += url.host();
    if (auto port = url.port()) {
        text += ':';
        text += std::to_string(*port);
    }
    // Built from a parsed URL's own parts, so it parses again.
    return *util::url::Url::parse(text);
}

std::optional<std::string> public_url(util::url::Url const& origin, std::string_view token)
{
    if (!api::usable_segment(token)) {
        return std::nullopt;
    }
    std::string path = "/shared/";
    util::url::append_path_segment(path, token);
    return origin_of(origin).with_path(path).text();
}

}  // namespace workspace::sharing
