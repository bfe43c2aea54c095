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
// "/callback", exactly one non-blank "ticket", no user, port or fragment); nothing otherwise.
// It logs nothing and sets no length limit: callers that take links from outside limit them first.
std::optional<std::string> parse(std::string_view link, Protocol protocol);

}  // namespace orlith::deep_link
