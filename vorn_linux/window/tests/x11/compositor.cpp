// xcompmgr as a test X server's compositing manager.

#include "vorn_linux/window/tests/x11/compositor.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include <xcb/xcb.h>

extern char** environ;

namespace vorn_linux::testing {

namespace {

bool selection_owned(xcb_connection_t* c)
{
    constexpr std::string_view name = "_NET_WM_CM_S0";
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()), nullptr);
    if (!atom) {
        return false;
    }
    auto* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    bool const owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
}

}  // namespace

Compositor::Compositor(std::string const& display, xcb_connection_t* watch)
{
    // The platform blocks SIGTERM and SIGINT to read them from a descriptor; a child inherits the
    // mask, and one that does not read such a descriptor would never end. It starts with none.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char const* argv[] = {"xcompmgr", "-d", display.c_str(), nullptr};
    int const spawned = posix_spawnp(&pid_, "xcompmgr", nullptr, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        pid_ = -1;
        return;
    }
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(running_ = selection_owned(watch)) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Compositor::~Compositor()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace vorn_linux::testing
