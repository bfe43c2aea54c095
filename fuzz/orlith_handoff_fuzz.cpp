#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "orlith/instance/instance.h"

// Whatever a local process sends the owner's listener: frames, their JSON and the proof. The
// bytes are written in advance over a socket pair and the owner's side serves one connection.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size > 64 * 1024) {
        return 0;
    }
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return 0;
    }
    int const buffer = 256 * 1024;
    ::setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    ::setsockopt(pair[1], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    for (std::size_t sent = 0; sent < size;) {
        ssize_t const n = ::send(pair[0], data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(pair[0], SHUT_WR);
    auto [sender, receiver] = orlith::instance::activation_queue();
    (void)orlith::instance::accept(pair[1], "9b2f6c4a-1d3e-4f5a-8b7c-6d5e4f3a2b1c", sender,
                                   orlith::deep_link::Protocol::orlith);
    ::close(pair[0]);
    ::close(pair[1]);
    return 0;
}
