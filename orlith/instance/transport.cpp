// The launch handoff's socket I/O, bounded by deadlines.

#include "orlith/instance/transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "orlith/system_error.h"

namespace orlith::instance::transport {

namespace {

// The time left until `deadline`, at least a microsecond; nothing when it has passed.
std::optional<timeval> time_left(Deadline deadline)
{
    auto const left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
        return std::nullopt;
    }
    auto const micros = std::max<long long>(left.count(), 1);
    return timeval{static_cast<time_t>(micros / 1000000), static_cast<suseconds_t>(micros % 1000000)};
}

util::Result<void> timed_out() { return util::fail("application handoff timed out"); }

// Moves `size` bytes by repeating `call(done)`, where `done` is the offset to go on from, since
// one recv or send may move fewer bytes than asked. The deadline bounds the whole transfer, not
// each call, so a peer that sends a byte at a time gains no extra time. `option` must match the
// direction of `call`: SO_RCVTIMEO for recv, SO_SNDTIMEO for send.
template <typename Call>
util::Result<void> transfer(int socket, std::size_t size, Deadline deadline, int option, Call call)
{
    std::size_t done = 0;
    // A `size` of zero succeeds at once, even when the deadline has passed.
    while (done < size) {
        auto const left = time_left(deadline);
        if (!left) {
            return timed_out();
        }
        // Set anew on each pass because the time left shrinks: with 5 seconds at the start and 3
        // spent, the next call may block for 2. A zero timeval would mean no time-out at all, so
        // time_left must not return one.
        if (::setsockopt(socket, SOL_SOCKET, option, &*left, sizeof *left) != 0) {
            return std::unexpected(last_system_error());
        }
        ssize_t const moved = call(done);
        if (moved < 0) {
            // A time-out of the call itself is found by the next pass's deadline check.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return std::unexpected(last_system_error());
        }
        // More than zero bytes were asked for, so a recv of zero means that the peer has closed
        // its side before the transfer was complete.
        if (moved == 0) {
            return util::fail("application handoff ended");
        }
        done += static_cast<std::size_t>(moved);
    }
    return {};
}

}  // namespace

util::Result<void> read_exact(int socket, std::span<std::uint8_t> buffer, Deadline deadline)
{
    return transfer(socket, buffer.size(), deadline, SO_RCVTIMEO,
                    [&](std::size_t done) { return ::recv(socket, buffer.data() + done, buffer.size() - done, 0); });
}

util::Result<void> write_all(int socket, std::span<std::uint8_t const> bytes, Deadline deadline)
{
    return transfer(socket, bytes.size(), deadline, SO_SNDTIMEO, [&](std::size_t done) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; the SIGPIPE sent
        // otherwise ends the process by default.
        return ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    });
}

util::Result<std::string> read_frame(int socket, Deadline deadline)
{
    std::uint8_t header[4];
    if (auto read = read_exact(socket, header, deadline); !read) {
        return std::unexpected(read.error());
    }
    // Header bytes 00 00 01 02 give 1 * 256 + 2 = 258.
    std::uint32_t const length = (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) |
                                 (std::uint32_t{header[2]} << 8) | header[3];
    // Checked before the body is allocated, so the peer's number can't ask for more than
    // `max_frame` bytes of memory.
    if (length == 0 || length > max_frame) {
        return util::fail("invalid application handoff size");
    }
    std::string body(length, '\0');
    // The body shares the header's deadline, so a slow header leaves less time for it.
    if (auto read = read_exact(socket, {reinterpret_cast<std::uint8_t*>(body.data()), body.size()}, deadline); !read) {
        return std::unexpected(read.error());
    }
    return body;
}

util::Result<void> write_frame(int socket, std::string_view body, Deadline deadline)
{
    if (body.size() > max_frame) {
        return util::fail("application handoff is too large");
    }
    auto const length = static_cast<std::uint32_t>(body.size());
    std::string frame{static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
                      static_cast<char>(length)};
    frame += body;
    return write_all(socket, {reinterpret_cast<std::uint8_t const*>(frame.data()), frame.size()}, deadline);
}

// The socket is non-blocking while it connects, so that poll can bound the wait. On success the
// caller owns the descriptor, now blocking, and must close it.
util::Result<int> connect_loopback(std::uint16_t port, Deadline deadline)
{
    int const fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return std::unexpected(last_system_error());
    }
    // The error is built before close runs, so close can't overwrite the errno it came from.
    auto const fail = [fd](util::Error error) -> util::Result<int> {
        ::close(fd);
        return std::unexpected(std::move(error));
    };
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            return fail(last_system_error());
        }
        for (;;) {
            // Whole milliseconds, rounded down: 0.9 ms left already counts as timed out. A poll
            // that returns 0 comes back to this check.
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return fail(util::Error("application handoff timed out"));
            }
            pollfd waiting{fd, POLLOUT, 0};
            int const ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0) {
                return fail(last_system_error());
            }
            if (ready > 0) {
                break;
            }
        }
        // Writable means only that the attempt has ended; SO_ERROR tells how, for example with
        // ECONNREFUSED.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
            return fail(last_system_error());
        }
        if (error != 0) {
            return fail(system_error(error));
        }
    }
    // Back to blocking: each read and write sets its own time-out.
    int const flags = ::fcntl(fd, F_GETFL);
    // With O_NONBLOCK left on, recv and send would return EAGAIN at once and `transfer` would spin
    // until its deadline.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return fail(last_system_error());
    }
    return fd;
}

}  // namespace orlith::instance::transport
