// uim's XIM bridge as a test X server's input method.

#include "vorn_linux/tests/x11/uim_server.h"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs uim-xim as a child process on the given display, with a script folder and a locale prepared
// for it alone. The constructor fills the folder, registers the engine and builds the locale
// before it spawns the child, whose environment points at both. A failed command or spawn leaves
// pid_ at -1, which started() reports. The destructor ends the child before it deletes the folder.
extern char** environ;

namespace vorn_linux::testing {

namespace fs = std::filesystem;

UimServer::UimServer(std::string const& display)
{
    // Process 4321 on display ":301" gets orlith-uim-4321-301. The substr drops the colon, so the
    // display must not be empty.
    folder_ = fs::temp_directory_path() / ("orlith-uim-" + std::to_string(::getpid()) + "-" + display.substr(1));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (auto const& entry : fs::directory_iterator("/usr/share/uim")) {
        auto const name = entry.path().filename();
        // These two are left for uim-module-manager to write here; links would lead its writes
        // into /usr/share/uim.
        if (name != "installed-modules.scm" && name != "loader.scm") {
            fs::create_symlink(entry.path(), folder_ / name);
        }
    }
    std::string const reg = "uim-module-manager --register byeoru --path " + folder_.string() + " >/dev/null 2>&1";
    std::string const locales = (folder_ / "locales").string();
    std::string const build_locale = "localedef -i en_US -f UTF-8 " + locales + "/en_US.UTF-8 >/dev/null 2>&1";
    fs::create_directories(locales);
    if (std::system(reg.c_str()) != 0 || std::system(build_locale.c_str()) != 0) {
        return;
    }
    std::string const locpath = "LOCPATH=" + locales;
    std::string const scm = "LIBUIM_SCM_FILES=" + folder_.string();
    std::string const display_var = "DISPLAY=" + display;
    // The entries are borrowed pointers, so scm, display_var and locpath must live until the
    // spawn.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        std::string_view const entry(*e);
        // Inherited values are dropped rather than followed by a second entry, as a lookup usually
        // stops at the first.
        if (!entry.starts_with("DISPLAY=") && !entry.starts_with("LIBUIM_SCM_FILES=") && !entry.starts_with("LC_ALL=") &&
            !entry.starts_with("LOCPATH=")) {
            env.push_back(*e);
        }
    }
    env.push_back(const_cast<char*>(scm.c_str()));
    env.push_back(const_cast<char*>(display_var.c_str()));
    env.push_back(const_cast<char*>(locpath.c_str()));
    env.push_back(const_cast<char*>("LC_ALL=en_US.UTF-8"));
    env.push_back(nullptr);
    char const* argv[] = {"uim-xim", "--engine=byeoru", nullptr};
    // The spawn does not wait for the server to be ready: started() means a child exists, not that
    // it answers yet.
    if (posix_spawnp(&pid_, "uim-xim", nullptr, nullptr, const_cast<char**>(argv), env.data()) != 0) {
        pid_ = -1;
    }
}

UimServer::~UimServer()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace vorn_linux::testing
