#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"
#include "vorn/platform/platform.h"

namespace vorn_linux {

// Hands a URL to the desktop's default handler: xdg-open with the URL as its one argument. The
// caller has checked the scheme.
util::Result<void> run_xdg_open(std::string_view url);

// Shows the file in the file manager over D-Bus, else opens its folder.
void reveal_in_file_manager(std::filesystem::path const& path);

// The desktop portal's open and save panels; they fail where no portal answers, and block until
// the writer answers.
util::Result<std::optional<std::vector<std::filesystem::path>>> choose_paths(vorn::OpenPanelOptions const& options);
util::Result<std::optional<std::filesystem::path>> choose_new_path(std::filesystem::path const& directory,
                                                                    std::optional<std::string> const& name);

}  // namespace vorn_linux
