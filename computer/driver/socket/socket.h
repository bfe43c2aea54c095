#pragma once

#include <expected>
#include <string>
#include <string_view>

// Where the driver's daemon and its proxy meet: a Unix socket that exists only once it accepts,
// and the proxy's relay of the host's lines to it. The daemon and the driver's test double both
// stand on these.
namespace computer::driver {

// Binds the socket under a name of its own and renames it into place once it listens, so that
// the file at `path` means "accepting". The listening descriptor, or why it could not be made.
[[nodiscard]] std::expected<int, std::string> listening_at(std::string const& path);

// Writes all the bytes; false when the peer went away (main() ignores SIGPIPE).
bool write_all(int fd, std::string_view bytes);

// Appends what the descriptor holds to `pending`: Some, End at its end or an error, Again when a
// signal or a non-blocking descriptor had nothing yet.
enum class Read { Some, End, Again };
Read fill(int fd, std::string& pending);

// A line on standard error, named as the driver's.
void say(std::string const& line);

// The proxy: relays bytes between its standard input and output and the daemon. 0 when its
// input ends, 1 when the daemon cannot be reached or goes away.
int relay(std::string const& socket);

}  // namespace computer::driver
