#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>
#include <vector>

#include "util/error.h"

namespace vorn_linux {

// A local file of the desktop's recently-used list and when it was last used.
struct RecentEntry {
    std::filesystem::path path;
    std::chrono::system_clock::time_point used;
};

// The list's local files in its order, each at the latest of its times; entries of other schemes
// or hosts, and entries without a time, are left out. A list that cannot be read is an error.
util::Result<std::vector<RecentEntry>> recent_entries(std::string_view list);

// The entries of $XDG_DATA_HOME/recently-used.xbel; none when there is no list.
util::Result<std::vector<RecentEntry>> recent_files();

}  // namespace vorn_linux
