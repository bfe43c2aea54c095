#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The driver's two command lines: the daemon ("serve") and the proxy ("mcp"). The host starts
// both with exactly these arguments; anything else is a mistake the driver refuses to guess at.
namespace computer::driver {

struct Invocation {
    enum class Role { Serve, Proxy };
    Role role = Role::Serve;
    std::string host_bundle_id;
    std::string socket;
};

// The invocation of the arguments after the program's name; none when they are neither line.
std::optional<Invocation> invocation(std::span<char const* const> arguments);

// What standard error says before the driver exits 2.
inline constexpr std::string_view usage =
    "usage: cua-driver serve --embedded --parent-liveness-stdio --no-permissions-gate --permission-mode standard "
    "--host-bundle-id <id> --socket <path>\n"
    "       cua-driver mcp --embedded --host-bundle-id <id> --socket <path>\n";

}  // namespace computer::driver
