// Parsing callback links.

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

std::optional<Callback> parse_callback(std::string_view link, Protocol protocol)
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
    auto const named = [](std::string_view name) { return [name](auto const& pair) { return pair.first == name; }; };
    auto const first = std::ranges::find_if(pairs, named("ticket"));
    if (first == pairs.end() || std::ranges::count_if(pairs, named("ticket")) != 1) {
        return std::nullopt;
    }
    // Two states would leave open which one the page meant.
    if (std::ranges::count_if(pairs, named("state")) > 1) {
        return std::nullopt;
    }
    auto const ticket = util::utf8::trim_white_space(first->second);
    if (ticket.empty()) {
        return std::nullopt;
    }
    Callback callback{std::string(ticket), std::nullopt};
    if (auto const state = std::ranges::find_if(pairs, named("state")); state != pairs.end()) {
        callback.state = state->second;
    }
    return callback;
}

std::optional<std::string> parse(std::string_view link, Protocol protocol)
{
    auto callback = parse_callback(link, protocol);
    if (!callback) {
        return std::nullopt;
    }
    return std::move(callback->ticket);
}

}  // namespace orlith::deep_link
