// The user's XDG base folders.

#include "vorn_linux/xdg/xdg_dirs.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <fmt/format.h>

namespace vorn_linux {
namespace {

// Looks the folders up in the environment on each call and caches nothing. A variable that is
// unset, empty or relative falls through to HOME, and the lookup fails when HOME is not absolute
// either. The named user folders build on this: the config folder locates their list, which is
// scanned for the first usable entry.
util::Result<std::filesystem::path> base_folder(char const* variable, std::filesystem::path const& under_home)
{
    if (char const* value = std::getenv(variable); value && value[0] == '/') {
        return std::filesystem::path(value);
    }
    char const* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        return util::fail(fmt::format("neither {} nor HOME names a folder", variable));
    }
    return std::filesystem::path(home) / under_home;
}

}  // namespace

util::Result<std::filesystem::path> xdg_data_home() { return base_folder("XDG_DATA_HOME", ".local/share"); }

util::Result<std::filesystem::path> xdg_config_home() { return base_folder("XDG_CONFIG_HOME", ".config"); }

std::optional<std::filesystem::path> xdg_user_dir(std::string_view name)
{
    auto const config = xdg_config_home();
    char const* home = std::getenv("HOME");
    if (!config) {
        return std::nullopt;
    }
    std::ifstream file(*config / "user-dirs.dirs");
    std::string const key = fmt::format("XDG_{}_DIR=\"", name);
    std::string line;
    while (std::getline(file, line)) {
        // A line that is just the key ends with the key's own opening quote; the size test skips
        // it, or the length below would wrap.
        if (!line.starts_with(key) || !line.ends_with('"') || line.size() < key.size() + 1) {
            continue;
        }
        // For DOWNLOAD the key is 18 characters, so a 34-character line with "$HOME/Downloads" in
        // quotes yields the 15 between them.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME/") && home != nullptr && home[0] == '/') {
            return std::filesystem::path(home) / value.substr(6);
        }
        if (std::filesystem::path(value).is_absolute()) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace vorn_linux
