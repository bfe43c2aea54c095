#pragma once

#include <expected>
#include <filesystem>
#include <system_error>

namespace computer::apps::endpoint {

// The private folder where the driver's two processes meet; the socket is the daemon's. Dropping
// it removes the folder with everything in it.
class Endpoint {
public:
    // A new folder under the system's temporary folder (or /tmp, when a socket path there would
    // be too long), named after this process and a counter.
    [[nodiscard]] static std::expected<Endpoint, std::error_code> create();
    [[nodiscard]] static std::expected<Endpoint, std::error_code> create_in(std::filesystem::path const& temporary);

    Endpoint(Endpoint&& other) noexcept;
    Endpoint& operator=(Endpoint&& other) noexcept;
    Endpoint(Endpoint const&) = delete;
    Endpoint& operator=(Endpoint const&) = delete;
    ~Endpoint();

    std::filesystem::path const& folder() const { return folder_; }
    std::filesystem::path const& socket() const { return socket_; }

private:
    Endpoint(std::filesystem::path folder);
    void remove();
    std::filesystem::path folder_;
    std::filesystem::path socket_;
};

// The longest socket path the driver's other platforms take, kept so that a home that works
// there works here too.
inline constexpr std::size_t socket_path_limit = 104;

}  // namespace computer::apps::endpoint
