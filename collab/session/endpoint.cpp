// Checking a collaboration address.

#include "collab/session/endpoint.h"

namespace collab::session {

// Settles the scheme of a collaboration address and builds the Endpoint from it. This overload
// only wraps the WebSocket client as an Upgrades and hands on to the one below, which does the
// check.
std::expected<Endpoint, InvalidSocketUrl> Endpoint::create(api::Client api, api::WebSocketClient upgrades, api::Url url)
{
    return create(std::move(api), websocket_upgrades(std::move(upgrades)), std::move(url));
}

std::expected<Endpoint, InvalidSocketUrl> Endpoint::create(api::Client api, std::shared_ptr<Upgrades> upgrades, api::Url url)
{
    auto const scheme = url.scheme();
    std::optional<api::Url> upgrade_url;
    if (scheme == "http" || scheme == "https") {
        upgrade_url = url;
    } else if (scheme == "ws") {
        upgrade_url = url.with_scheme("http");
    } else if (scheme == "wss") {
        upgrade_url = url.with_scheme("https");
    }
    // Empty only when no scheme matched: "ftp", for example, ends here.
    if (!upgrade_url) {
        return std::unexpected(InvalidSocketUrl{std::move(url)});
    }
    return Endpoint(std::move(api), std::move(upgrades), std::move(*upgrade_url));
}

}  // namespace collab::session
