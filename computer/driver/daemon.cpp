// Serving the daemon's socket to one proxy at a time.

#include "computer/driver/daemon.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "computer/driver/socket/socket.h"

namespace computer::driver {

namespace {

// Runs a single-threaded poll loop over the liveness input, the listener, one client and the
// watched descriptor. Bytes from the client gather in a buffer, and each complete line is answered
// before the next is taken, so a slow answer holds up everything else. The peer's user is read
// from the socket's kernel credentials right after accepting, before a byte of its data is read.
bool same_user(int client, uid_t user)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == user;
}

}  // namespace

int serve(Serving const& serving)
{
    auto const listening = listening_at(serving.socket);
    if (!listening) {
        say(listening.error());
        return 1;
    }
    int const listener = *listening;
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
        // poll() skips negative descriptors. While a client is connected the listener's slot is
        // -1, so further peers wait in the backlog; with no client the client's slot is -1.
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
            // What arrives on this input is discarded; only its end matters, and it leaves the
            // loop with status 0.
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
            // When the client has ended, lines still in the buffer are not answered.
            bool open = fill(client, pending) != Read::End;
            for (auto end = pending.find('\n'); open && end != std::string::npos; end = pending.find('\n')) {
                std::string_view line(pending.data(), end);
                if (!line.empty() && line.back() == '\r') {
                    line.remove_suffix(1);
                }
                // The line is a view into the buffer, so it may be erased only after the answer is
                // made. An unfinished line stays for the next read.
                if (auto reply = serving.answer(line)) {
                    open = write_all(client, *reply + "\n");
                }
                pending.erase(0, end + 1);
            }
            // Measured after complete lines are removed, so it bounds the unfinished remainder and
            // not a batch of short requests.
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

}  // namespace computer::driver
