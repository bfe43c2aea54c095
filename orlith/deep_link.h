#pragma once

#include <optional>
#include <string>
#include <string_view>

// Callback links: the browser sign-in page returns the writer to the application through a link
// of the deployment's own scheme that carries a one-time sign-in ticket.
namespace orlith::deep_link {

// The deployment's callback scheme: production "orlith", staging "brenvale".
enum class Protocol { orlith, brenvale };

std::string_view scheme(Protocol protocol);
// The protocol whose scheme is `text`, compared whole.
std::optional<Protocol> protocol_named(std::string_view text);

// The ticket of `link` when it is a callback link of `protocol`'s scheme (host "auth", path
// "/callback", exactly one non-blank "ticket", at most one "state", no user, port or fragment);
// nothing otherwise. It logs nothing and sets no length limit: callers that take links from
// outside limit them first.
std::optional<std::string> parse(std::string_view link, Protocol protocol);

// A callback link's ticket with the state the browser sign-in page sent back, when it carries
// one; the sign-in view exchanges the ticket only for the state of its own provider click.
struct Callback {
    std::string ticket;
    std::optional<std::string> state;
    friend bool operator==(Callback const&, Callback const&) = default;
};
std::optional<Callback> parse_callback(std::string_view link, Protocol protocol);

}  // namespace orlith::deep_link
