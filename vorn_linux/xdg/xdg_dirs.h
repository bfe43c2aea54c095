#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "util/error.h"

// The user's base folders by the XDG base directory rules: the variable when it names an absolute
// path (a relative one is ignored, as the rules say), else the default under $HOME.
namespace vorn_linux {

// $XDG_DATA_HOME, else ~/.local/share.
util::Result<std::filesystem::path> xdg_data_home();
// $XDG_CONFIG_HOME, else ~/.config.
util::Result<std::filesystem::path> xdg_config_home();

// One of the user's folders named in $XDG_CONFIG_HOME/user-dirs.dirs ("DOWNLOAD" for
// XDG_DOWNLOAD_DIR): its quoted path, absolute or under "$HOME/"; none when the file does not
// name it.
std::optional<std::filesystem::path> xdg_user_dir(std::string_view name);

}  // namespace vorn_linux
