// cua-driver: the computer-use driver Orlith starts beside itself, as a daemon that acts on the
// X11 desktop and a proxy that relays the host's protocol lines to it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <unistd.h>

#include "computer/driver/accessibility.h"
#include "computer/driver/clipboard.h"
#include "computer/driver/command_line.h"
#include "computer/driver/daemon.h"
#include "computer/driver/display.h"
#include "computer/driver/rpc.h"
#include "computer/driver/socket/socket.h"
#include "computer/driver/tools.h"
#include "util/whole_number.h"

namespace {

std::int32_t host_pid()
{
    char const* text = std::getenv("CUA_DRIVER_EMBEDDED_HOST_PID");
    return text != nullptr ? util::whole_number<std::int32_t>(text).value_or(0) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace computer::driver;
    // Writes to a peer that went away fail as errors rather than end the process.
    std::signal(SIGPIPE, SIG_IGN);
    auto const invocation = computer::driver::invocation(std::span<char const* const>(argv + 1, std::size_t(argc - 1)));
    if (!invocation) {
        std::fwrite(usage.data(), 1, usage.size(), stderr);
        return 2;
    }
    if (invocation->role == Invocation::Role::Proxy) {
        return relay(invocation->socket);
    }
    char const* display_name = std::getenv("DISPLAY");
    if (display_name == nullptr || display_name[0] == '\0') {
        std::fputs("cua-driver: no X display\n", stderr);
        return 1;
    }
    auto display = Display::open();
    if (!display) {
        std::fprintf(stderr, "cua-driver: no X display at %s\n", display_name);
        return 1;
    }
    std::fprintf(stderr, "cua-driver: pictures by %s\n", display->shares_memory() ? "MIT-SHM" : "GetImage");
    // Apps it launched live in sessions of their own; the kernel reaps them when they end.
    std::signal(SIGCHLD, SIG_IGN);
    Clipboard clipboard(display->connection());
    // Without an accessibility bus the tools still act by pointer and keys.
    auto const accessibility = Accessibility::open();
    Tools tools(*display, clipboard, accessibility.get(), Host{host_pid(), invocation->host_bundle_id});
    Serving serving;
    serving.socket = invocation->socket;
    serving.answer = [&](std::string_view line) {
        return answer(line, [&](std::string_view name, Arguments const& arguments) {
            // The log names each call, never its arguments: those hold what the writer's apps show.
            std::fprintf(stderr, "cua-driver: %.*s\n", int(name.size()), name.data());
            return tools.run(name, arguments);
        });
    };
    serving.watched = display->descriptor();
    serving.on_watched = [&] { return clipboard.serve(); };
    serving.user = ::geteuid();
    return serve(serving);
}
