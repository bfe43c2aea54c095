// The Unix socket where the daemon and the proxy meet, and the proxy's relay.

#include "computer/driver/socket/socket.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fmt/format.h>

namespace computer::driver {

namespace {

// Carries bytes between a proxy and the daemon over a Unix stream socket. Both ends turn their
// path into an address with the same helper, which refuses an empty path or one that leaves no
// room for the closing zero byte. The daemon's side binds a temporary name, listens, and only then
// renames it into place. The proxy's side connects and loops on poll, moving what one read yields
// from its input to the daemon and from the daemon to its output until one side ends.
std::optional<sockaddr_un> address_of(std::string const& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

}  // namespace

void say(std::string const& line)
{
    std::fputs(("cua-driver: " + line + "\n").c_str(), stderr);
}

std::expected<int, std::string> listening_at(std::string const& path)
{
    // The pending name lies in the same folder, so the rename cannot cross file systems.
    auto const pending_path = fmt::format("{}.{}.pending", path, ::getpid());
    auto const address = address_of(pending_path);
    // The pending name is longer than the path, so if it fits, so does the path. The second check
    // still matters for an empty path, whose pending name alone would pass.
    if (!address || !address_of(path)) {
        return std::unexpected("the socket path is too long");
    }
    int const listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr const*>(&*address), sizeof *address) != 0) {
        // The reason is read before close(), which may itself change errno.
        auto const why = fmt::format("the socket cannot be made: {}", std::strerror(errno));
        if (listener >= 0) {
            ::close(listener);
        }
        return std::unexpected(why);
    }
    // Listening comes before the rename, since a client that finds the name may connect at once.
    // The rename also replaces a file already at the path, where a direct bind would fail.
    if (::listen(listener, 4) != 0 || ::rename(pending_path.c_str(), path.c_str()) != 0) {
        auto const why = fmt::format("the socket cannot be opened: {}", std::strerror(errno));
        ::unlink(pending_path.c_str());
        ::close(listener);
        return std::unexpected(why);
    }
    return listener;
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto const wrote = ::write(fd, bytes.data(), bytes.size());
        // A signal that arrives before anything is written loses no bytes, so the same ones are
        // tried again. Other errors end the call, a full non-blocking descriptor among them.
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        // A write may take only part: if 4 of 10 bytes go, the loop continues with the last 6.
        bytes.remove_prefix(std::size_t(wrote));
    }
    return true;
}

Read fill(int fd, std::string& pending)
{
    // One read per call, of at most 65536 bytes, so a caller gets back to its poll between pieces.
    // A message may arrive split over several calls.
    std::array<char, 65536> chunk{};
    auto const got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
        return Read::Again;
    }
    if (got <= 0) {
        return Read::End;
    }
    pending.append(chunk.data(), std::size_t(got));
    return Read::Some;
}

int relay(std::string const& socket)
{
    auto const address = address_of(socket);
    int const daemon = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!address || daemon < 0 || ::connect(daemon, reinterpret_cast<sockaddr const*>(&*address), sizeof *address) != 0) {
        say(fmt::format("the daemon cannot be reached: {}", std::strerror(errno)));
        return 1;
    }
    for (;;) {
        std::array<pollfd, 2> fds{{{STDIN_FILENO, POLLIN, 0}, {daemon, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 1;
        }
        std::string chunk;
        // Any event counts, not only POLLIN: a hang-up or an error is then found by the read,
        // which reports the end. After Again the chunk is empty and writing it succeeds without a
        // call.
        if (fds[0].revents != 0) {
            if (fill(STDIN_FILENO, chunk) == Read::End) {
                return 0;
            }
            if (!write_all(daemon, chunk)) {
                say("the daemon went away");
                return 1;
            }
        }
        // fill() appends, so without this the host's own bytes would be written back to it ahead
        // of the daemon's.
        chunk.clear();
        if (fds[1].revents != 0) {
            if (fill(daemon, chunk) == Read::End || !write_all(STDOUT_FILENO, chunk)) {
                say("the daemon went away");
                return 1;
            }
        }
    }
}

}  // namespace computer::driver
