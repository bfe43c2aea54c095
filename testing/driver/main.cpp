// The driver's double. It holds to the driver's contract: the two command lines (anything else
// exits 2 with its usage), the environment the service sets, a socket renamed into place once it
// accepts, a daemon that ends with its input and a proxy that relays lines. What it answers comes
// from its home folder ($CUA_DRIVER_HOME):
//   daemon             "exit": exits 1 before its socket; "mute": never opens it
//   answers/<name>     the answer to "initialize" or to the tool <name>: lines written as they
//                      stand, "{id}" replaced by the request's id; "!hang" answers nothing,
//                      "!close" drops the proxy, "!long" writes a line of 64 MiB and one byte
//   answers/<name>.once  the same, used once and then renamed <name>.used
// It records there what it was given: serve.argv, mcp.argv, serve.env, mcp.env (a line each),
// "lines" (every line the proxy passed on) and "daemons" (each daemon's pid).
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "computer/driver/socket/socket.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using computer::driver::fill;
using computer::driver::Read;
using computer::driver::write_all;

fs::path home;

int usage()
{
    std::fputs("usage: cua-driver serve --embedded --parent-liveness-stdio --no-permissions-gate --permission-mode "
               "standard --host-bundle-id <id> --socket <path>\n"
               "       cua-driver mcp --embedded --host-bundle-id <id> --socket <path>\n",
               stderr);
    return 2;
}

void record(std::string const& name, std::vector<std::string> const& lines)
{
    std::ofstream out(home / name, std::ios::trunc);
    for (auto const& line : lines) {
        out << line << '\n';
    }
}

void append(std::string const& name, std::string const& line)
{
    std::ofstream out(home / name, std::ios::app);
    out << line << '\n';
}

std::string slurp(fs::path const& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string scripted(std::string const& name)
{
    auto const once = home / "answers" / (name + ".once");
    if (fs::exists(once)) {
        auto text = slurp(once);
        fs::rename(once, home / "answers" / (name + ".used"));
        return text;
    }
    auto const always = home / "answers" / name;
    return fs::exists(always) ? slurp(always) : std::string();
}

enum class Then { Go, Close };

// One request line: the answer written to the proxy, or nothing for a notification.
Then answer(int client, std::string const& line)
{
    append("lines", line);
    auto const request = nlohmann::json::parse(line, nullptr, false);
    if (request.is_discarded() || !request.is_object() || !request.contains("id")) {
        return Then::Go;
    }
    auto const id = request["id"].dump();
    std::string const method = request.value("method", "");
    std::string name = method;
    if (method == "tools/call") {
        name = request["params"].value("name", "");
    }
    std::string script = scripted(name);
    if (script.empty()) {
        nlohmann::ordered_json result;
        if (method == "initialize") {
            result = {{"protocolVersion", "2025-06-18"},
                      {"capabilities", {{"tools", nlohmann::json::object()}}},
                      {"serverInfo", {{"name", "cua-driver"}, {"version", "0.0.1"}}}};
        } else {
            result = {{"content", {{{"type", "text"}, {"text", "did " + name}}}}, {"structuredContent", {{"tool", name}}}};
        }
        nlohmann::ordered_json const reply = {{"jsonrpc", "2.0"}, {"id", request["id"]}, {"result", result}};
        script = reply.dump() + "\n";
    }
    if (script.starts_with("!hang")) {
        return Then::Go;
    }
    if (script.starts_with("!close")) {
        return Then::Close;
    }
    if (script.starts_with("!long")) {
        std::string const long_line(64 * 1024 * 1024 + 1, 'x');
        return write_all(client, long_line) && write_all(client, "\n") ? Then::Go : Then::Close;
    }
    for (auto at = script.find("{id}"); at != std::string::npos; at = script.find("{id}", at)) {
        script.replace(at, 4, id);
    }
    return write_all(client, script) ? Then::Go : Then::Close;
}

int serve(std::string const& socket_path)
{
    append("daemons", std::to_string(::getpid()));
    auto const behaviour = slurp(home / "daemon");
    if (behaviour.starts_with("exit")) {
        return 1;
    }
    int listener = -1;
    if (!behaviour.starts_with("mute")) {
        auto const listening = computer::driver::listening_at(socket_path);
        if (!listening) {
            computer::driver::say(listening.error());
            return 1;
        }
        listener = *listening;
    }
    int client = -1;
    std::string pending;
    for (;;) {
        std::array<pollfd, 3> fds{{{STDIN_FILENO, POLLIN, 0}, {client < 0 ? listener : -1, POLLIN, 0}, {client, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 1;
        }
        if (fds[0].revents != 0) {
            std::string ignored;
            if (fill(STDIN_FILENO, ignored) == Read::End) {
                ::unlink(socket_path.c_str());
                return 0;
            }
        }
        if (fds[1].revents != 0) {
            client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            pending.clear();
        }
        if (client >= 0 && fds[2].revents != 0) {
            bool open = fill(client, pending) != Read::End;
            for (auto end = pending.find('\n'); open && end != std::string::npos; end = pending.find('\n')) {
                auto const line = pending.substr(0, end);
                pending.erase(0, end + 1);
                open = answer(client, line) == Then::Go;
            }
            if (!open) {
                ::close(client);
                client = -1;
            }
        }
    }
}

bool environment_holds(char const* name, char const* value)
{
    char const* found = std::getenv(name);
    return found != nullptr && (value == nullptr || std::strcmp(found, value) == 0);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> const args(argv + 1, argv + argc);
    bool const serving = args.size() == 10 && args[0] == "serve" && args[1] == "--embedded" &&
                         args[2] == "--parent-liveness-stdio" && args[3] == "--no-permissions-gate" &&
                         args[4] == "--permission-mode" && args[5] == "standard" && args[6] == "--host-bundle-id" &&
                         args[8] == "--socket";
    bool const proxying = args.size() == 6 && args[0] == "mcp" && args[1] == "--embedded" &&
                          args[2] == "--host-bundle-id" && args[4] == "--socket";
    if (!serving && !proxying) {
        return usage();
    }
    for (auto const& [name, value] : {std::pair{"CUA_DRIVER_EMBEDDED", "1"}, std::pair{"DO_NOT_TRACK", "1"},
                                      std::pair{"CUA_DRIVER_RS_TELEMETRY_ENABLED", "0"},
                                      std::pair{"CUA_DRIVER_RS_UPDATE_CHECK", "false"},
                                      std::pair{"CUA_DRIVER_DISABLE_RUN_SCRIPT", "1"}}) {
        if (!environment_holds(name, value)) {
            std::fprintf(stderr, "cua-driver: %s is not %s\n", name, value);
            return 2;
        }
    }
    if (!environment_holds("CUA_DRIVER_HOME", nullptr) || (serving && !environment_holds("CUA_DRIVER_EMBEDDED_HOST_PID", nullptr))) {
        std::fputs("cua-driver: the environment lacks the home or the host\n", stderr);
        return 2;
    }
    home = std::getenv("CUA_DRIVER_HOME");
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::ranges::sort(environment);
    std::string const role = serving ? "serve" : "mcp";
    record(role + ".argv", args);
    record(role + ".env", environment);
    return serving ? serve(args[9]) : computer::driver::relay(args[5]);
}
