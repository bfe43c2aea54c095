#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/error.h"

// The desktop's list of recently used files, in the XBEL format with the freedesktop bookmark
// metadata that file choosers, launchers and file managers read: an edit of its text that changes
// only the entry of the file being added (and the entries the size cap drops), so every other
// application's entries come back byte for byte.
namespace vorn_linux {

// The most entries the list keeps, as desktop libraries cap it; the least recently used go first.
inline constexpr std::size_t recent_list_limit = 1000;

// One use of a file by an application.
struct RecentUse {
    std::filesystem::path path;  // absolute, UTF-8
    std::string mime_type;
    std::string app_name;
    std::filesystem::path app_executable;  // started with the file's URI to open it
    std::chrono::system_clock::time_point when;
};

// The list's text with the use recorded: the file's entry (new, or the existing one with its times
// and this application's count brought up to date) and at most `limit` entries. Without a list (or
// an empty file) a new one. A list that cannot be read is an error.
util::Result<std::string> add_to_recent_list(std::optional<std::string_view> list, RecentUse const& use,
                                             std::size_t limit = recent_list_limit);

}  // namespace vorn_linux
