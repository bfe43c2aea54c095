// The HTTP/1.1 upgrade that opens the collaboration WebSocket.

#include "collab/session/upgrade.h"

#include <boost/beast/http/status.hpp>
#include <fmt/format.h>

namespace collab::session {
namespace {

// The map closure holds its own copy of the runtime and never touches this object, so an answer
// may arrive after the ClientUpgrades has been destroyed.
class ClientUpgrades : public Upgrades {
public:
    explicit ClientUpgrades(api::WebSocketClient client) : client_(std::move(client)) {}

    api::Call<Handshake> handshake(api::Url const& url) override
    {
        return client_.connect(api::Request(api::Method::Get, url)).map([runtime = client_.runtime()](api::WebSocketResult<api::WebSocket> opened) -> Handshake {
            if (opened) {
                return api::socket_link(std::move(*opened), runtime);
            }
            return std::unexpected(handshake_failure(opened.error()));
        });
    }

private:
    api::WebSocketClient client_;
};

}  // namespace

std::string handshake_failure(api::WebSocketError const& error)
{
    using Kind = api::WebSocketError::Kind;
    // Only a declined upgrade has an HTTP status worth quoting: 403 gives "the handshake was
    // refused (HTTP 403 Forbidden)". NotUpgraded and the default append the client's own message,
    // since their fixed words alone don't tell the cause; NoAcceptance and TimedOut say enough by
    // themselves.
    switch (error.kind) {
    case Kind::Declined:
        return fmt::format("the handshake was refused (HTTP {} {})", error.status,
                           std::string_view(boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(error.status))));
    case Kind::NoAcceptance: return "the handshake was answered without the key's acceptance";
    case Kind::NotUpgraded: return "the connection was not upgraded: " + error.message;
    case Kind::TimedOut: return "the handshake timed out";
    default: return "the handshake was not answered: " + error.message;
    }
}

std::shared_ptr<Upgrades> websocket_upgrades(api::WebSocketClient client)
{
    // Moves the client in, so the returned object holds the client it connects with for as long as
    // any copy of the pointer lives.
    return std::make_shared<ClientUpgrades>(std::move(client));
}

}  // namespace collab::session
