// The owner's side: the lock, the endpoint file and the listener thread.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include <openssl/sha.h>

#include "orlith/instance/instance.h"
#include "orlith/instance/messages.h"
#include "orlith/instance/uuid.h"
#include "orlith/system_error.h"
#include "util/log.h"
#include "util/try.h"

namespace orlith::instance {

namespace {

// Decides by a file lock whether this launch becomes the owner or hands its activations over.
// `launch` prepares the folder and tries the lock; the winner goes through `become_owner`, which
// binds a socket, publishes port and secret in the endpoint file and starts the listener thread,
// while a loser calls `hand_off` and tries again until its time is up. The thread passes each
// connection to `accept`, which feeds the activation queue. Shutdown runs in reverse: stop the
// thread, remove the file, release the lock.
constexpr std::string_view target = "orlith::instance";
constexpr auto retry_pause = std::chrono::milliseconds(25);
constexpr auto attempt_window = std::chrono::seconds(3);

}  // namespace

struct Instance::Owner {
    std::filesystem::path endpoint;
    // Both flags are shared with the thread's `Listener`, so the thread needs no pointer into this
    // object.
    std::shared_ptr<std::atomic<bool>> stop;
    std::shared_ptr<std::atomic<bool>> failed;
    std::thread thread;
    int wake = -1;
    int lock = -1;

    ~Owner()
    {
        // The flag is set first, then the write ends a `poll` that has no timeout. Without the
        // write the thread would sleep until the next connection, and `join` with it.
        stop->store(true, std::memory_order_seq_cst);
        std::uint64_t const one = 1;
        [[maybe_unused]] auto const woken = ::write(wake, &one, sizeof one);
        if (thread.joinable()) {
            thread.join();
        }
        // Read after the join, when the thread can no longer change it.
        if (failed->load()) {
            util::log::error(target, "the application handoff thread stopped unexpectedly");
        }
        // Done while the lock is still held. After its release a new owner could have written its
        // own file under this name, and this would delete it.
        if (::unlink(endpoint.c_str()) != 0 && errno != ENOENT) {
            util::log::warn(target, "the application endpoint could not be removed: {}", last_system_error());
        }
        ::close(wake);
        ::close(lock);  // releases the lock
    }
};

namespace {

// Moved whole into the thread. The thread closes `socket`; `wake` stays the `Owner`'s, which
// closes it after the join.
struct Listener {
    int socket = -1;
    std::string secret;
    std::shared_ptr<std::atomic<bool>> stop;
    std::shared_ptr<std::atomic<bool>> failed;
    int wake = -1;
    ActivationSender sender;
    deep_link::Protocol protocol;
};

// Waits for a connection or a wake-up; serves connections one at a time until told to stop.
void listen_for_launches(Listener listener)
{
    while (!listener.stop->load(std::memory_order_acquire)) {
        pollfd waiting[2] = {{listener.socket, POLLIN, 0}, {listener.wake, POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0 && errno != EINTR) {
            util::log::error(target, "the application handoff listener stopped: {}", last_system_error());
            break;
        }
        // Which descriptor ended the wait is not looked at. The socket does not block, so after a
        // wake-up or a signal with no connection pending this fails with EAGAIN, and the loop goes
        // back to test `stop`.
        int const connection = ::accept4(listener.socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            util::log::error(target, "the application handoff listener stopped: {}", last_system_error());
            break;
        }
        if (auto served = accept(connection, listener.secret, listener.sender, listener.protocol); !served) {
            // The cause stays out of the log: it would tell a probing process what it got wrong.
            util::log::debug(target, "a local application handoff was rejected");
        }
        ::close(connection);
    }
    ::close(listener.socket);
}

util::Result<int> bind_listener()
{
    int const fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return std::unexpected(last_system_error());
    }
    // The port stays 0, so the kernel picks a free one, which `bound_port` then asks for. The
    // loopback address keeps other machines from connecting.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        auto error = last_system_error();
        ::close(fd);
        return std::unexpected(std::move(error));
    }
    return fd;
}

util::Result<std::uint16_t> bound_port(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return std::unexpected(last_system_error());
    }
    // The port is stored in network byte order: 8080 is 0x1F90, which a little-endian machine
    // would read as 0x901F, or 36895, without the conversion.
    return ntohs(address.sin_port);
}

// Writes "endpoint.json" through a fresh temporary file, so that a launch never reads half of it.
// A temporary file left by a failure is removed.
util::Result<void> write_endpoint(std::filesystem::path const& folder, Endpoint const& endpoint)
{
    auto const name = random_uuid();
    ORLITH_TRY(name);
    auto const temporary = folder / fmt::format("endpoint.{}.tmp", *name);
    // O_EXCL fails on a name that already exists, even as a symbolic link, and 0600 keeps the
    // secret from other users.
    int const fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::unexpected(last_system_error());
    }
    // `open` is false once `close` has been called, even if that call failed, because the number
    // may already belong to another file. Callers build the error first, so the calls here cannot
    // change the `errno` it is made from.
    auto const fail = [&](util::Error error, bool open) -> util::Result<void> {
        if (open) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        return std::unexpected(std::move(error));
    };
    std::string const body = endpoint.to_json();
    for (std::size_t written = 0; written < body.size();) {
        // A write may take only part: if 40 of 60 bytes go out, the next round starts at byte 40
        // and asks for 20.
        ssize_t const n = ::write(fd, body.data() + written, body.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return fail(last_system_error(), true);
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // empty file.
    if (::fsync(fd) != 0) {
        return fail(last_system_error(), true);
    }
    if (::close(fd) != 0) {
        return fail(last_system_error(), false);
    }
    // Replaces a file left by an earlier owner in one step, so readers see the old text or the new
    // one.
    if (::rename(temporary.c_str(), (folder / "endpoint.json").c_str()) != 0) {
        return fail(last_system_error(), false);
    }
    return {};
}

// The launch's own activations go first; the queue's room bounds them.
void queue_own(ActivationSender const& sender, std::vector<Activation> activations)
{
    std::size_t dropped = 0;
    for (auto& activation : activations) {
        // Goes on after a refusal to count the rest. With an empty queue of 16 that nobody reads
        // yet, 20 activations leave the last 4 dropped.
        if (!sender.offer(std::move(activation))) {
            ++dropped;
        }
    }
    if (dropped > 0) {
        util::log::warn(target, "too many application callbacks arrived at startup; {} of them were dropped", dropped);
    }
}

// Each error return closes what was opened here but leaves `lock_fd` to `launch`; on success the
// lock passes to the `Owner`.
util::Result<Instance> become_owner(std::filesystem::path const& folder, int lock_fd, deep_link::Protocol protocol,
                                    ActivationSender sender, std::vector<Activation> activations)
{
    auto socket = bind_listener();
    ORLITH_TRY(socket);
    auto const close_socket = [fd = *socket](util::Error error) -> util::Result<Instance> {
        ::close(fd);
        return std::unexpected(std::move(error));
    };
    auto port = bound_port(*socket);
    if (!port) {
        return close_socket(port.error());
    }
    auto secret = random_uuid();
    if (!secret) {
        return close_socket(secret.error());
    }
    int const wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        return close_socket(last_system_error());
    }
    // Written last: once the file exists, launches expect a listener behind it.
    if (auto written = write_endpoint(folder, {*port, *secret}); !written) {
        ::close(wake);
        return close_socket(written.error().context("the application endpoint could not be written"));
    }

    // Launches that find the file from now on can already connect; they wait in the socket's
    // backlog until the thread starts.
    queue_own(sender, std::move(activations));

    auto owner = std::make_unique<Instance::Owner>();
    owner->endpoint = folder / "endpoint.json";
    owner->stop = std::make_shared<std::atomic<bool>>(false);
    owner->failed = std::make_shared<std::atomic<bool>>(false);
    owner->wake = wake;
    Listener listener{*socket, std::move(*secret), owner->stop, owner->failed, wake, std::move(sender), protocol};
    owner->thread = std::thread([listener = std::move(listener)]() mutable {
        // Copied out because the listener is moved away on the next step and the handler still
        // needs the flag. An exception leaving the thread's function would end the whole process.
        auto failed = listener.failed;
        try {
            listen_for_launches(std::move(listener));
        } catch (...) {
            failed->store(true);
        }
    });
    // Linux allows 15 characters here, and this name has exactly 15; a longer one would not be
    // set.
    pthread_setname_np(owner->thread.native_handle(), "orlith-launches");
    owner->lock = lock_fd;
    return Instance(std::move(owner));
}

}  // namespace


Instance::Instance(std::unique_ptr<Owner> owner) : owner_(std::move(owner)) {}
Instance::Instance(Instance&&) noexcept = default;
// Assigning over a live instance destroys its `Owner`, which stops that listener and releases that
// lock.
Instance& Instance::operator=(Instance&&) noexcept = default;
Instance::~Instance() = default;

std::filesystem::path instance_folder(std::filesystem::path const& data_dir, std::string_view identifier,
                                      std::string_view api_url)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<unsigned char const*>(api_url.data()), api_url.size(), digest);
    std::string hex;
    // Two digits for each byte, so 10 becomes "0a" and the 32 bytes give 64 characters. The folder
    // name thus has a fixed length and no slashes, whatever the address contains.
    for (unsigned char const byte : digest) {
        hex += fmt::format("{:02x}", byte);
    }
    return data_dir / "instances" / std::string(identifier) / hex;
}

util::Result<void> reject_link(std::filesystem::path const& path)
{
    // `lstat` describes the link itself, where `stat` would follow it and never report one.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return {};
        }
        return std::unexpected(last_system_error());
    }
    if (S_ISLNK(status.st_mode)) {
        return util::fail("the application instance path is a symbolic link");
    }
    return {};
}

util::Result<Launch> launch(std::filesystem::path const& folder, deep_link::Protocol protocol, ActivationSender sender,
                            std::vector<Activation> activations)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return std::unexpected(system_error(error.value()));
    }
    // Comes before `chmod`, which follows links and would change the target's mode.
    if (auto refused = reject_link(folder); !refused) {
        return std::unexpected(refused.error());
    }
    // Also narrows a folder that existed before with wider rights.
    if (::chmod(folder.c_str(), 0700) != 0) {
        return std::unexpected(last_system_error());
    }
    auto const lock_path = folder / "instance.lock";
    if (auto refused = reject_link(lock_path); !refused) {
        return std::unexpected(refused.error());
    }
    // O_NOFOLLOW as well: a link placed after the check is not followed either.
    int const lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) {
        return std::unexpected(last_system_error().context("the application lock could not be opened"));
    }

    auto const deadline = std::chrono::steady_clock::now() + attempt_window;
    for (;;) {
        // Does not block, so that a loser can hand over instead of waiting. The kernel drops the
        // lock when its holder exits, even by a crash, so a later round can win it and become the
        // owner.
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
            // Moving is fine inside the loop because both outcomes return.
            auto owner = become_owner(folder, lock, protocol, std::move(sender), std::move(activations));
            if (!owner) {
                ::close(lock);
                return std::unexpected(owner.error());
            }
            return Launch(std::move(*owner));
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            auto failure = last_system_error().context("the application lock could not be acquired");
            ::close(lock);
            return std::unexpected(std::move(failure));
        }
        // A failed handoff is not final: the owner may not have written its endpoint file yet, or
        // may be quitting. A signal skips the handoff and just tries the lock again.
        if (errno == EWOULDBLOCK) {
            if (auto handed = hand_off(folder, activations); handed) {
                ::close(lock);
                return Launch(HandedOff{});
            } else {
                util::log::debug(target, "the application handoff attempt failed: {:#}", handed.error());
            }
        }
        // Tested after the attempt, so at least one is made. If each fails at once, the 25 ms
        // pauses allow about 120 in 3 seconds.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(lock);
            return util::fail("Orlith is already running but could not accept this launch; try opening it again");
        }
        std::this_thread::sleep_for(retry_pause);
    }
}

}  // namespace orlith::instance
