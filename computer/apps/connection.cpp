// The connection to the driver: opening, sending, and reading its answer lines.

#include "computer/apps/connection.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fmt/format.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "util/json.h"
#include "util/json_compact.h"
#include "util/log.h"
#include "util/utf8.h"

namespace computer::apps {

namespace {

constexpr std::string_view session_name = "vael";

// The companion's arguments with the session they run in; anything but an object passes none.
Arguments in_session(Arguments const& arguments)
{
    std::string session;
    util::json::write_string(session, session_name);
    Arguments out;
    auto const document = util::json::parse(arguments);
    util::json::write_with_member(out, document ? document->root() : util::json::Value{}, "session", session);
    return out;
}

std::error_code last_error() { return {errno, std::generic_category()}; }

std::string exit_words(ExitStatus status)
{
    return status.signal != 0 ? fmt::format("signal: {}", status.signal) : fmt::format("exit status: {}", status.code);
}

// A write to a proxy that has gone must fail, not end this program: SIGPIPE is held back on the
// calling thread and the one a failed write raised is taken away again.
[[nodiscard]] std::expected<void, AppsError> write_all(int fd, std::string_view bytes)
{
    sigset_t pipe_signal, previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    std::expected<void, AppsError> result;
    std::error_code error;
    while (!bytes.empty()) {
        auto const wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = last_error();
            break;
        }
        if (wrote == 0) {
            result = std::unexpected(AppsError::stopped("write zero"));
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    if (error == std::errc::broken_pipe) {
        timespec none{};
        ::sigtimedwait(&pipe_signal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (error) {
        return std::unexpected(AppsError::stopped(error));
    }
    return result;
}

}  // namespace

std::expected<std::string, AppsError> LineReader::next(std::chrono::steady_clock::time_point deadline)
{
    auto const too_long = [] {
        return AppsError::unreadable(fmt::format("an answer line longer than {} bytes", longest_answer_line));
    };
    std::size_t searched = 0;
    for (;;) {
        if (auto const end = buffer_.find('\n', searched); end != std::string::npos) {
            if (end > longest_answer_line) {
                return std::unexpected(too_long());
            }
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            if (!util::utf8::is_valid(line)) {
                return std::unexpected(AppsError::stopped("stream did not contain valid UTF-8"));
            }
            return line;
        }
        searched = buffer_.size();
        if (buffer_.size() > longest_answer_line) {
            return std::unexpected(too_long());
        }
        auto const left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::unexpected(AppsError::timed_out());
        }
        pollfd ready{fd_, POLLIN, 0};
        int const polled = ::poll(&ready, 1, static_cast<int>(std::min<long>(left.count(), 60'000)));
        if (polled < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(AppsError::stopped(last_error()));
        }
        if (polled == 0) {
            continue;
        }
        std::array<char, 8192> chunk{};
        auto const got = ::read(fd_, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return std::unexpected(AppsError::stopped(last_error()));
        }
        if (got == 0) {
            return std::unexpected(AppsError::stopped("unexpected end of file"));
        }
        buffer_.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

std::expected<void, AppsError> wait_for(endpoint::Endpoint const& endpoint, Process& daemon, Timings const& timings)
{
    std::chrono::milliseconds waited{0};
    for (;;) {
        auto const ended = daemon.try_wait();
        if (!ended) {
            return std::unexpected(AppsError::start_failed(ended.error()));
        }
        if (*ended) {
            return std::unexpected(AppsError::stopped(
                fmt::format("the daemon exited with {} before opening its endpoint", exit_words(**ended))));
        }
        struct stat seen{};
        if (::lstat(endpoint.socket().c_str(), &seen) == 0) {
            return {};
        }
        if (waited >= timings.endpoint_limit) {
            return std::unexpected(AppsError::no_endpoint());
        }
        std::this_thread::sleep_for(timings.endpoint_poll);
        waited += timings.endpoint_poll;
    }
}

Connection::Connection(Driver const& driver, endpoint::Endpoint endpoint, Process daemon, Process proxy,
                       permissions::Granted granted)
    : endpoint_(std::move(endpoint)), proxy_(std::move(proxy)), daemon_(std::move(daemon)), answers_(proxy_.output()),
      timings_(&driver.timings), granted_(granted)
{
}

std::expected<Connection, AppsError> Connection::open(Driver const& driver, permissions::Granted granted)
{
    struct stat file{};
    if (::stat(driver.path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
        return std::unexpected(AppsError::not_installed());
    }
    std::error_code made;
    std::filesystem::create_directories(driver.home, made);
    if (made) {
        return std::unexpected(AppsError::start_failed(made));
    }
    std::filesystem::permissions(driver.home, std::filesystem::perms::owner_all, made);
    if (made) {
        return std::unexpected(AppsError::start_failed(made));
    }
    auto endpoint = endpoint::Endpoint::create();
    if (!endpoint) {
        return std::unexpected(AppsError::start_failed(endpoint.error()));
    }
    auto const socket = endpoint->socket().native();

    auto serve = driver.command({"serve", "--embedded", "--parent-liveness-stdio", "--no-permissions-gate",
                                 "--permission-mode", "standard", "--host-bundle-id", driver.bundle_id, "--socket",
                                 socket});
    if (!serve) {
        return std::unexpected(serve.error());
    }
    serve->command.environment.push_back(fmt::format("CUA_DRIVER_EMBEDDED_HOST_PID={}", ::getpid()));
    serve->command.input = Command::Input::Piped;
    serve->command.output = Command::Output::Discarded;
    auto daemon = Process::start(serve->command);
    ::close(serve->log);
    if (!daemon) {
        return std::unexpected(AppsError::start_failed(daemon.error()));
    }
    if (daemon->input() < 0) {
        return std::unexpected(AppsError::start_failed("the daemon has no input"));
    }
    if (auto waited = wait_for(*endpoint, *daemon, driver.timings); !waited) {
        return std::unexpected(waited.error());
    }

    auto mcp = driver.command({"mcp", "--embedded", "--host-bundle-id", driver.bundle_id, "--socket", socket});
    if (!mcp) {
        return std::unexpected(mcp.error());
    }
    mcp->command.input = Command::Input::Piped;
    auto proxy = Process::start(mcp->command);
    ::close(mcp->log);
    if (!proxy) {
        return std::unexpected(AppsError::start_failed(proxy.error()));
    }
    if (proxy->input() < 0 || proxy->output() < 0) {
        return std::unexpected(AppsError::start_failed("the proxy has no pipes"));
    }

    Connection connection(driver, std::move(*endpoint), std::move(*daemon), std::move(*proxy), granted);
    if (auto answered = connection.ask("initialize", protocol::initialize_params()); !answered) {
        return std::unexpected(answered.error());
    }
    if (auto told = connection.tell("notifications/initialized", Arguments()); !told) {
        return std::unexpected(told.error());
    }
    util::log::info("computer::apps", "Cua Driver started for Vael");
    return connection;
}

std::expected<void, AppsError> Connection::send(std::string const& line)
{
    return write_all(proxy_.input(), line);
}

std::expected<void, AppsError> Connection::tell(std::string_view method, Arguments const& params)
{
    return send(protocol::message(std::nullopt, method, params));
}

std::expected<protocol::ToolOutput, AppsError> Connection::ask(std::string_view method, Arguments const& params)
{
    auto const id = ++next_id_;
    if (auto sent = send(protocol::message(id, method, params)); !sent) {
        return std::unexpected(sent.error());
    }
    auto const deadline = std::chrono::steady_clock::now() + timings_->answer_limit;
    for (;;) {
        auto line = answers_.next(deadline);
        if (!line) {
            return std::unexpected(line.error());
        }
        auto response = protocol::read_response(*line);
        if (!response) {
            return std::unexpected(AppsError::unreadable(response.error()));
        }
        if (response->method || response->id != id) {
            continue;
        }
        if (response->error) {
            return std::unexpected(AppsError::call_refused(*response->error));
        }
        if (response->result) {
            return std::move(*response->result);
        }
        return std::unexpected(AppsError::unreadable("a response with no result"));
    }
}

std::expected<void, AppsError> Connection::begin_session()
{
    if (last_call_ && timings_->now() - *last_call_ < timings_->session_age) {
        return {};
    }
    for (auto const& [tool, arguments] : {std::pair{"start_session", protocol::session_arguments(session_name, std::nullopt)},
                                          std::pair{"set_agent_cursor_enabled", protocol::session_arguments(session_name, false)}}) {
        auto output = ask("tools/call", protocol::call_params(tool, arguments));
        if (!output) {
            return std::unexpected(output.error());
        }
        if (auto const said = protocol::said(*output); said.is_error) {
            return std::unexpected(AppsError::call_refused(said.text));
        }
    }
    return {};
}

std::expected<Said, AppsError> Connection::call(std::string_view name, Arguments const& arguments)
{
    if (auto begun = begin_session(); !begun) {
        return std::unexpected(begun.error());
    }
    last_call_ = timings_->now();
    auto output = ask("tools/call", protocol::call_params(name, in_session(arguments)));
    if (!output) {
        return std::unexpected(output.error());
    }
    return protocol::said(*output);
}

}  // namespace computer::apps
