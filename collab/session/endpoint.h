#pragma once

#include <expected>
#include <memory>
#include <string>

#include "api/client.h"
#include "api/websocket.h"
#include "collab/session/upgrade.h"

namespace collab::session {

// A collaboration address that is no WebSocket URL.
struct InvalidSocketUrl {
    api::Url url;

    std::string message() const { return url.text() + " is not a WebSocket URL"; }
    util::Error to_error() const { return util::Error(message()); }
};

// Where live pages are served: the REST client for grants and the socket address with the client
// that upgrades to it. Made once at start-up; copies share both clients.
class Endpoint {
public:
    // The address in its http or https form: ws becomes http, wss becomes https; any other scheme
    // is refused.
    [[nodiscard]] static std::expected<Endpoint, InvalidSocketUrl> create(api::Client api, api::WebSocketClient upgrades, api::Url url);
    // The same over any way of opening sockets.
    [[nodiscard]] static std::expected<Endpoint, InvalidSocketUrl> create(api::Client api, std::shared_ptr<Upgrades> upgrades, api::Url url);

    api::Client const& api() const { return api_; }
    api::Url const& url() const { return url_; }
    std::shared_ptr<Upgrades> const& upgrades() const { return upgrades_; }

private:
    Endpoint(api::Client api, std::shared_ptr<Upgrades> upgrades, api::Url url)
        : api_(std::move(api)), url_(std::move(url)), upgrades_(std::move(upgrades))
    {
    }

    api::Client api_;
    api::Url url_;
    std::shared_ptr<Upgrades> upgrades_;
};

}  // namespace collab::session
