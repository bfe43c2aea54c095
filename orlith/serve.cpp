// Serving the activation queue until the window takes over.

#include "orlith/serve.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

#include "orlith/log_target.h"
#include "orlith/system_error.h"
#include "util/log.h"

namespace orlith {

namespace {


sigset_t stop_signals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor const&) = delete;
    FileDescriptor& operator=(FileDescriptor const&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

void log_activation(instance::Activation const& activation)
{
    // The link itself stays out of the log: its ticket signs the writer in.
    if (activation.kind == instance::Activation::Kind::activate) {
        util::log::info(log_target, "the application was activated");
    } else {
        util::log::info(log_target, "a callback link arrived ({} bytes)", activation.url.size());
    }
}

}  // namespace

void block_stop_signals()
{
    sigset_t const set = stop_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

util::Result<void> serve_activations(Started started)
{
    sigset_t const set = stop_signals();
    FileDescriptor const signals(::signalfd(-1, &set, SFD_CLOEXEC));
    FileDescriptor const wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (signals.get() < 0 || wake.get() < 0) {
        return std::unexpected(last_system_error().context("the activation loop could not start"));
    }
    started.receiver.set_waker([fd = wake.get()] {
        std::uint64_t const one = 1;
        [[maybe_unused]] auto const written = ::write(fd, &one, sizeof one);
    });
    util::log::info(log_target, "Orlith is running");
    auto const serve_waiting = [&] {
        while (auto activation = started.receiver.try_receive()) {
            log_activation(*activation);
        }
    };
    for (;;) {
        serve_waiting();
        pollfd waiting[2] = {{signals.get(), POLLIN, 0}, {wake.get(), POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(last_system_error().context("the activation loop stopped"));
        }
        if (waiting[0].revents & POLLIN) {
            // A launch that was told its activation arrived sees it served, even when the stop
            // signal came at the same moment.
            serve_waiting();
            util::log::info(log_target, "Orlith is quitting");
            break;
        }
        std::uint64_t count = 0;
        [[maybe_unused]] auto const drained = ::read(wake.get(), &count, sizeof count);
    }
    // The waker refers to the eventfd closed on return.
    started.receiver.set_waker(nullptr);
    return {};
}

}  // namespace orlith
