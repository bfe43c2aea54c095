// Checking a realtime address.

#include "realtime/endpoint.h"

#include <fmt/format.h>

namespace realtime {

// Turns a written realtime address into an Endpoint by switching its scheme to the HTTP
// counterpart and deriving the companion's speech address from the same path. A refusal carries
// the text as given when it cannot be parsed, and the parsed form otherwise.
std::string InvalidSocketUrl::message() const { return fmt::format("{} is not a WebSocket URL", url); }

std::expected<Endpoint, InvalidSocketUrl> Endpoint::create(api::Client client, api::WebSocketClient upgrade_client,
                                                           std::string_view url)
{
    auto invalid = [url] { return std::unexpected(InvalidSocketUrl{std::string(url)}); };
    auto parsed = api::Url::parse(url);
    if (!parsed) {
        return invalid();
    }
    auto const scheme = parsed->scheme();
    std::string_view mapped;
    if (scheme == "ws" || scheme == "http") {
        mapped = "http";
    } else if (scheme == "wss" || scheme == "https") {
        mapped = "https";
    } else {
        return std::unexpected(InvalidSocketUrl{parsed->text()});
    }
    auto socket = parsed->with_scheme(mapped);
    if (!socket || !socket->can_be_base()) {
        return std::unexpected(InvalidSocketUrl{parsed->text()});
    }
    std::string path(socket->path());
    // Avoids a doubled slash: "/rt/" and "/rt" both lead to "/rt/vael/speech-turn".
    if (path.ends_with('/')) {
        path.pop_back();
    }
    for (std::string_view segment : {"vael", "speech-turn"}) {
        path += '/';
        util::url::append_path_segment(path, segment);
    }
    // Built before socket is moved into the result.
    auto speech_turn = socket->with_path(path);
    return Endpoint{
        .client = std::move(client),
        .socket = std::move(*socket),
        .speech_turn = std::move(speech_turn),
        .upgrade_client = std::move(upgrade_client),
    };
}

}  // namespace realtime
