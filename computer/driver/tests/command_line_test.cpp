// The driver's two command lines, and nothing else, read.

#include "computer/driver/command_line.h"

#include <vector>

#include <gtest/gtest.h>

namespace computer::driver {
namespace {

// Checks that the command line reader accepts one exact form for the daemon and one for the proxy.
// The helper turns a list of literals into the span the reader takes, and an empty optional means
// the line was refused. Accepted lines are checked field by field, refused ones only for being
// refused.
std::optional<Invocation> of(std::vector<char const*> const& arguments)
{
    return invocation(std::span<char const* const>(arguments.data(), arguments.size()));
}

TEST(DriverCommandLine, TheTwoLinesAndNothingElse)
{
    auto const serve = of({"serve", "--embedded", "--parent-liveness-stdio", "--no-permissions-gate", "--permission-mode", "standard",
                           "--host-bundle-id", "orlith", "--socket", "/tmp/orlith-cua-1-0/driver.sock"});
    ASSERT_TRUE(serve);
    EXPECT_EQ(serve->role, Invocation::Role::Serve);
    EXPECT_EQ(serve->host_bundle_id, "orlith");
    EXPECT_EQ(serve->socket, "/tmp/orlith-cua-1-0/driver.sock");
    auto const proxy = of({"mcp", "--embedded", "--host-bundle-id", "orlith", "--socket", "/s"});
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->role, Invocation::Role::Proxy);
    EXPECT_EQ(proxy->socket, "/s");

    // Most rows are one step away from an accepted line: a value missing or empty, two options
    // swapped, a word too many, another permission mode, or the daemon's flags after the proxy's
    // word. Order therefore counts as much as content.
    std::vector<std::vector<char const*>> const refused{
        {},
        {"--help"},
        {"serve"},
        {"mcp", "--embedded", "--host-bundle-id", "orlith", "--socket"},
        {"mcp", "--embedded", "--host-bundle-id", "orlith", "--socket", ""},
        {"mcp", "--embedded", "--host-bundle-id", "", "--socket", "/s"},
        {"mcp", "--embedded", "--socket", "/s", "--host-bundle-id", "orlith"},
        {"mcp", "--embedded", "--host-bundle-id", "orlith", "--socket", "/s", "extra"},
        {"serve", "--embedded", "--parent-liveness-stdio", "--no-permissions-gate", "--permission-mode", "strict", "--host-bundle-id",
         "orlith", "--socket", "/s"},
        {"mcp", "--embedded", "--parent-liveness-stdio", "--no-permissions-gate", "--permission-mode", "standard", "--host-bundle-id",
         "orlith", "--socket", "/s"},
    };
    for (auto const& arguments : refused) {
        // The empty row has no first argument to print, and front() on an empty vector is
        // undefined.
        EXPECT_FALSE(of(arguments)) << (arguments.empty() ? "(none)" : arguments.front());
    }
}

}  // namespace
}  // namespace computer::driver
