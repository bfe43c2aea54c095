#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

// The daemon's socket: where the proxy reaches it, one proxy at a time, for as long as the host
// keeps the daemon's standard input open.
namespace computer::driver {

struct Serving {
    std::string socket;
    // The answer line to a request line; none for a notification.
    std::function<std::optional<std::string>(std::string_view line)> answer;
    // Another descriptor to watch between lines (the X connection, whose clipboard requests are
    // served while no call runs) and what to do when it is readable; false when it is gone, which
    // ends the daemon with status 1.
    int watched = -1;
    std::function<bool()> on_watched;
    // Only a peer of this user is served: the folder's mode keeps others out only as long as
    // nobody loosens it.
    uid_t user = 0;
    // The host's end of the liveness pipe: the daemon lives until it ends.
    int input = 0;
};

// Listens at `socket` (the file appears once it accepts) and serves until its input ends, then
// removes the socket. The exit status: 0 at the end of the input, 1 when the socket cannot be
// made or the watched descriptor is gone.
int serve(Serving const& serving);

// A line too long to be a request ends the peer that sent it; the host's answers are bounded alike.
inline constexpr std::size_t longest_line = 64u * 1024 * 1024;

}  // namespace computer::driver
