#include "orlith/deep_link.h"

#include <algorithm>

#include "util/url.h"
#include "util/utf8.h"

namespace orlith::deep_link {

std::string_view scheme(Protocol protocol)
{
    switch (protocol) {
    case Protocol::orlith: return "orlith";
    case Protocol::brenvale: return "brenvale";
    }
    return "orlith";
}

std::optional<Protocol> protocol_named(std::string_view text)
{
    for (auto const protocol : {Protocol::orlith, Protocol::brenvale}) {
        if (scheme(protocol) == text) {
            return protocol;
        }
    }
    return std::nullopt;
}

std::optional<std::string> parse(std::string_view link, Protocol protocol)
{
    auto const url = util::url::Url::parse(link);
    if (!url || url->scheme() != scheme(protocol)) {
        return std::nullopt;
    }
    if (url->host() != "auth" || url->opaque_path() || url->path() != "/callback") {
        return std::nullopt;
    }
    if (!url->username().empty() || !url->password().empty() || url->port() || url->fragment()) {
        return std::nullopt;
    }
    auto const pairs = util::url::form_pairs(url->query().value_or(""));
    auto const is_ticket = [](auto const& pair) { return pair.first == "ticket"; };
    auto const first = std::ranges::find_if(pairs, is_ticket);
    if (first == pairs.end() || std::ranges::count_if(pairs, is_ticket) != 1) {
        return std::nullopt;
    }
    auto const ticket = util::utf8::trim_white_space(first->second);
    if (ticket.empty()) {
        return std::nullopt;
    }
    return std::string(ticket);
}

}  // namespace orlith::deep_link
