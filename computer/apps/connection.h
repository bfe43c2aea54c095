#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "computer/apps/driver.h"
#include "computer/apps/endpoint.h"
#include "computer/apps/error.h"
#include "computer/apps/protocol.h"
#include "computer/apps/said.h"
#include "computer/process.h"

namespace computer::apps {

// An answer line longer than this ends the request: a driver gone wrong must not fill memory.
inline constexpr std::size_t longest_answer_line = 64 * 1024 * 1024;

// The proxy's answers, a line at a time through a buffer of 8,192 bytes; what follows a line stays
// for the next one.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // The next line without its line feed; `TimedOut` past the deadline.
    [[nodiscard]] std::expected<std::string, AppsError> next(std::chrono::steady_clock::time_point deadline);

private:
    int fd_;
    std::string buffer_;
};

// One running driver: its daemon and proxy, the proxy's pipes and the folder where they meet.
// Members are released in reverse order of declaration, so the daemon goes first, then its input,
// then the proxy and its pipes, and the folder last.
class Connection {
public:
    [[nodiscard]] static std::expected<Connection, AppsError> open(Driver const& driver, permissions::Granted granted);

    // A tool call in the session "vael", begun again when the last call is too old.
    [[nodiscard]] std::expected<Said, AppsError> call(std::string_view name, Arguments const& arguments);

    [[nodiscard]] std::expected<protocol::ToolOutput, AppsError> ask(std::string_view method, Arguments const& params);
    [[nodiscard]] std::expected<void, AppsError> tell(std::string_view method, Arguments const& params);

    permissions::Granted granted() const { return granted_; }
    pid_t daemon_pid() const { return daemon_.pid(); }

private:
    Connection(Driver const& driver, endpoint::Endpoint endpoint, Process daemon, Process proxy, permissions::Granted granted);
    [[nodiscard]] std::expected<void, AppsError> send(std::string const& line);
    [[nodiscard]] std::expected<void, AppsError> begin_session();

    endpoint::Endpoint endpoint_;
    Process proxy_;
    Process daemon_;
    LineReader answers_;
    Timings const* timings_;
    std::uint64_t next_id_ = 0;
    std::optional<std::chrono::steady_clock::time_point> last_call_;
    permissions::Granted granted_;
};

// Waits for anything to exist at the socket path while the daemon runs.
[[nodiscard]] std::expected<void, AppsError> wait_for(endpoint::Endpoint const& endpoint, Process& daemon, Timings const& timings);

}  // namespace computer::apps
