#pragma once

#include <filesystem>

#include "util/error.h"

// The user's base folders by the XDG base directory rules: the variable when it names an absolute
// path (a relative one is ignored, as the rules say), else the default under $HOME.
namespace vorn_linux {

// $XDG_DATA_HOME, else ~/.local/share.
util::Result<std::filesystem::path> xdg_data_home();
// $XDG_CONFIG_HOME, else ~/.config.
util::Result<std::filesystem::path> xdg_config_home();

}  // namespace vorn_linux
