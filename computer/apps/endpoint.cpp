// The private folder where the driver's processes meet.

#include "computer/apps/endpoint.h"

#include <atomic>
#include <cerrno>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/log.h"

namespace computer::apps::endpoint {

namespace {

// Creates a folder of its own for each endpoint and ties the folder's life to the object. create
// picks the parent, create_in tries names until mkdir makes a new folder, and the Endpoint then
// owns it: a move hands it over, destruction or overwriting removes it. The counter is shared by
// the whole process, so concurrent calls get different names.
std::atomic<std::uint64_t> next_attempt{0};

}  // namespace

Endpoint::Endpoint(std::filesystem::path folder) : folder_(std::move(folder)), socket_(folder_ / "driver.sock") {}

// The source is emptied explicitly, since a moved-from path has no promised value and its
// destructor would otherwise remove the folder handed over.
Endpoint::Endpoint(Endpoint&& other) noexcept
    : folder_(std::exchange(other.folder_, {})), socket_(std::exchange(other.socket_, {}))
{
}

Endpoint& Endpoint::operator=(Endpoint&& other) noexcept
{
    // Without this check a self-assignment would delete the folder it is meant to keep.
    if (this != &other) {
        remove();
        folder_ = std::exchange(other.folder_, {});
        socket_ = std::exchange(other.socket_, {});
    }
    return *this;
}

Endpoint::~Endpoint() { remove(); }

void Endpoint::remove()
{
    if (folder_.empty()) {
        return;
    }
    std::error_code error;
    // The error_code form reports file errors instead of throwing them, which matters because the
    // destructor comes through here.
    std::filesystem::remove_all(folder_, error);
    if (error) {
        util::log::debug("computer::apps::endpoint", "the driver endpoint could not be removed: {}", error.message());
    }
    folder_.clear();
}

std::expected<Endpoint, std::error_code> Endpoint::create()
{
    std::error_code error;
    auto temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        temporary = "/tmp";
    }
    return create_in(temporary);
}

std::expected<Endpoint, std::error_code> Endpoint::create_in(std::filesystem::path const& temporary)
{
    for (;;) {
        auto const name = fmt::format("orlith-cua-{}-{}", ::getpid(), next_attempt.fetch_add(1));
        auto folder = temporary / name;
        // A socket path of 103 bytes stays in the given folder; one of 104 moves to /tmp.
        if ((folder / "driver.sock").native().size() >= socket_path_limit) {
            folder = std::filesystem::path("/tmp") / name;
        }
        if (::mkdir(folder.c_str(), 0700) == 0) {
            return Endpoint(std::move(folder));
        }
        // Only a taken name is tried again, with the next number; any other failure would repeat,
        // so it ends the loop.
        if (errno != EEXIST) {
            return std::unexpected(std::error_code(errno, std::generic_category()));
        }
    }
}

}  // namespace computer::apps::endpoint
