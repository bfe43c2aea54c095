#include "computer/driver/daemon.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fmt/format.h>

namespace computer::driver {

namespace {

// Writes on a peer that went away fail with EPIPE: main() ignores SIGPIPE.
bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto const wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        bytes.remove_prefix(std::size_t(wrote));
    }
    return true;
}

enum class Read { Some, End, Again };

Read fill(int fd, std::string& pending)
{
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

void say(std::string const& line)
{
    std::fputs(("cua-driver: " + line + "\n").c_str(), stderr);
}

bool same_user(int client, uid_t user)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == user;
}

}  // namespace

int serve(Serving const& serving)
{
    // The pending name lies in the same folder, so the rename cannot cross file systems.
    auto const pending_path = fmt::format("{}.{}.pending", serving.socket, ::getpid());
    auto const address = address_of(pending_path);
    if (!address || !address_of(serving.socket)) {
        say("the socket path is too long");
        return 1;
    }
    int const listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr const*>(&*address), sizeof *address) != 0) {
        say(fmt::format("the socket cannot be made: {}", std::strerror(errno)));
        return 1;
    }
    if (::listen(listener, 4) != 0 || ::rename(pending_path.c_str(), serving.socket.c_str()) != 0) {
        say(fmt::format("the socket cannot be opened: {}", std::strerror(errno)));
        ::unlink(pending_path.c_str());
        return 1;
    }
    int client = -1;
    int status = 0;
    std::string pending;
    auto const drop_client = [&] {
        ::close(client);
        client = -1;
        pending.clear();
    };
    for (;;) {
        // The X connection may hold events it read while a call waited for its replies; the
        // descriptor would not say so.
        if (serving.on_watched && !serving.on_watched()) {
            say("the X display went away");
            status = 1;
            break;
        }
        std::array<pollfd, 4> fds{{{serving.input, POLLIN, 0},
                                   {client < 0 ? listener : -1, POLLIN, 0},
                                   {client, POLLIN, 0},
                                   {serving.watched, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents != 0) {
            std::string ignored;
            if (fill(serving.input, ignored) == Read::End) {
                break;
            }
        }
        if (fds[1].revents != 0) {
            client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0 && !same_user(client, serving.user)) {
                say("refused a peer of another user");
                drop_client();
            }
        }
        if (client >= 0 && fds[2].revents != 0) {
            bool open = fill(client, pending) != Read::End;
            for (auto end = pending.find('\n'); open && end != std::string::npos; end = pending.find('\n')) {
                std::string_view line(pending.data(), end);
                if (!line.empty() && line.back() == '\r') {
                    line.remove_suffix(1);
                }
                if (auto reply = serving.answer(line)) {
                    open = write_all(client, *reply + "\n");
                }
                pending.erase(0, end + 1);
            }
            if (pending.size() > longest_line) {
                say("a request line is too long");
                open = false;
            }
            if (!open) {
                drop_client();
            }
        }
    }
    if (client >= 0) {
        ::close(client);
    }
    ::close(listener);
    ::unlink(serving.socket.c_str());
    return status;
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
        if (fds[0].revents != 0) {
            auto const got = fill(STDIN_FILENO, chunk);
            if (got == Read::End) {
                return 0;
            }
            if (!write_all(daemon, chunk)) {
                say("the daemon went away");
                return 1;
            }
        }
        chunk.clear();
        if (fds[1].revents != 0) {
            auto const got = fill(daemon, chunk);
            if (got == Read::End || !write_all(STDOUT_FILENO, chunk)) {
                say("the daemon went away");
                return 1;
            }
        }
    }
}

}  // namespace computer::driver
