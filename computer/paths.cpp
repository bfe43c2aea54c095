// Paths between the companion and this computer.

#include "computer/paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "util/utf8.h"

namespace computer {

// Translates between "~" and the home folder, with resolve for paths coming in and shown for paths
// going out. Both work on the path's text alone and follow no links. An empty HOME counts as unset
// here, and the account's record is asked instead.
std::optional<std::filesystem::path> home_folder()
{
    if (char const* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home);
    }
    if (passwd const* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir != nullptr && *account->pw_dir != '\0') {
        return std::filesystem::path(account->pw_dir);
    }
    return std::nullopt;
}

std::filesystem::path resolve(std::string_view path, std::filesystem::path const& home)
{
    if (path == "~") {
        return home;
    }
    if (path.starts_with("~/")) {
        std::string_view rest = path.substr(1);
        // Every leading slash must go, since joining an absolute path would replace the home
        // folder: "~//notes" has to give "notes" below it.
        while (rest.starts_with('/')) {
            rest.remove_prefix(1);
        }
        return home / std::filesystem::path(rest);
    }
    return std::filesystem::path(path);
}

std::string shown(std::filesystem::path const& path, std::filesystem::path const& home)
{
    auto const plain = path.lexically_normal();
    auto const base = home.lexically_normal();
    if (!base.empty()) {
        auto const relative = plain.lexically_relative(base);
        // An empty result means the two can't be related, and a leading ".." means outside the
        // home folder. Whole components are compared, so "/home/abc" is not below "/home/ab".
        if (!relative.empty() && *relative.begin() != "..") {
            if (relative == ".") {
                return "~";
            }
            return util::utf8::lossy("~/" + relative.generic_string());
        }
    }
    return util::utf8::lossy(path.string());
}

}  // namespace computer
