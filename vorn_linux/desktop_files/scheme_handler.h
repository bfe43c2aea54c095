#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "util/error.h"

namespace vorn_linux {

// Makes `executable` the user's handler of links of each scheme, as desktops look them up: the
// application's desktop entry in $XDG_DATA_HOME/applications starts it and lists
// x-scheme-handler/<scheme>, the MIME database names the entry the scheme's default (xdg-mime when
// installed, else mimeapps.list directly), and the desktop database is refreshed where
// update-desktop-database is installed. Every scheme is checked before anything is written; a step
// that fails stops the rest and is the error. Answers the entry's path.
util::Result<std::filesystem::path> register_scheme_handler(std::filesystem::path const& executable,
                                                            std::vector<std::string> const& schemes);

}  // namespace vorn_linux
