// An Xvfb of the test's own.

#include "vorn_linux/tests/x11/private_x_server.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

extern char** environ;

namespace vorn_linux::testing {

PrivateXServer::PrivateXServer(std::string const& screen, std::vector<std::string> const& options)
{
    for (int n = 300 + int(getpid() % 3000), tries = 0; tries < 20 && !connection_; ++n, ++tries) {
        std::string display = ":" + std::to_string(n);
        // A number another server holds is passed over before the connection below could reach
        // that server rather than ours.
        if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) {
            continue;
        }
        std::vector<char const*> argv{"Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp"};
        for (auto const& option : options) {
            argv.push_back(option.c_str());
        }
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0) {
            pid_ = -1;
            return;
        }
        // Up to ten seconds: a loaded machine can take several to start a server and compile its keymap.
        for (int wait = 0; wait < 500; ++wait) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;  // the number was taken
                break;
            }
            xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
            if (!xcb_connection_has_error(c)) {
                connection_ = c;
                display_ = display;
                break;
            }
            xcb_disconnect(c);
            usleep(20'000);
        }
        if (!connection_ && pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
}

PrivateXServer::~PrivateXServer()
{
    if (connection_) {
        xcb_disconnect(connection_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace vorn_linux::testing
