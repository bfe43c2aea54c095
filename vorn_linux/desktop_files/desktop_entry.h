#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"

// The application's desktop entry: how desktops show and start it, and which links it opens.
// One writer serves both the install script (through orlith-desktop-entry) and the running
// application, so the two never disagree about the entry.
namespace vorn_linux {

// The entry's name under $XDG_DATA_HOME/applications, which mimeapps.list refers to it by.
inline constexpr std::string_view desktop_entry_id = "orlith.desktop";

// The scheme as it is registered (schemes are case-insensitive; desktops look them up in lower
// case), or why it is not one: a letter, then letters, digits, "+", "-" and ".". The scheme ends
// up in a MIME type and an argument of xdg-mime, so nothing else may pass.
util::Result<std::string> checked_url_scheme(std::string_view scheme);

// The Exec value that starts `executable` with the link as its one argument.
util::Result<std::string> exec_line(std::filesystem::path const& executable);

// The entry's text. Without an existing entry, a new one; with one, the same text with its Exec
// line starting `executable` and each scheme's handler type added to its MimeType list. An entry
// that cannot be read is an error, never replaced.
util::Result<std::string> desktop_entry_text(std::optional<std::string_view> existing,
                                             std::filesystem::path const& executable,
                                             std::vector<std::string> const& schemes);

}  // namespace vorn_linux
