/*
 * Resolves the user's data and configuration folders from the environment anew on each call,
 * through one shared helper; it creates nothing, and fails when HOME is no absolute path either.
 */
#include "vorn_linux/desktop_files/xdg_dirs.h"

#include <cstdlib>

#include <fmt/format.h>

namespace vorn_linux {
namespace {

util::Result<std::filesystem::path> base_folder(char const* variable, std::filesystem::path const& under_home)
{
    // An empty value starts with the terminating zero, so it counts as unset.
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

}  // namespace vorn_linux
