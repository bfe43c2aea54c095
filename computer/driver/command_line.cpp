// The driver's two command lines.

#include "computer/driver/command_line.h"

#include <array>
#include <vector>

namespace computer::driver {

// Compares the whole argument list, slot by slot, with two fixed templates and takes the two
// values out of the one that matches. Order and count matter: an option that is missing, repeated
// or moved gives none.
std::optional<Invocation> invocation(std::span<char const* const> arguments)
{
    std::vector<std::string_view> const given(arguments.begin(), arguments.end());
    // Empty slots are the values: the host's bundle id and the socket path.
    constexpr std::array<std::string_view, 10> serve{"serve", "--embedded", "--parent-liveness-stdio", "--no-permissions-gate",
                                                     "--permission-mode", "standard", "--host-bundle-id", "", "--socket", ""};
    constexpr std::array<std::string_view, 6> proxy{"mcp", "--embedded", "--host-bundle-id", "", "--socket", ""};
    auto const matches = [&](auto const& line) {
        if (given.size() != line.size()) {
            return false;
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            // An empty template slot accepts any non-empty argument, and the others must be equal.
            // An empty socket path therefore matches neither line.
            if (line[i].empty() ? given[i].empty() : given[i] != line[i]) {
                return false;
            }
        }
        return true;
    };
    if (matches(serve)) {
        // The indexes are the template's empty slots and must move with it; the size check in the
        // match keeps them in range.
        return Invocation{Invocation::Role::Serve, std::string(given[7]), std::string(given[9])};
    }
    if (matches(proxy)) {
        return Invocation{Invocation::Role::Proxy, std::string(given[3]), std::string(given[5])};
    }
    return std::nullopt;
}

}  // namespace computer::driver
