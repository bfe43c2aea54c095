#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "util/error.h"

// The desktop's recent-files list on disk, $XDG_DATA_HOME/recently-used.xbel, which file choosers,
// launchers and file managers of every desktop read and write.
namespace vorn_linux {

// The application as the list names it: the name its entries carry, and the program that opens them.
struct RecentApplication {
    std::string name;
    std::filesystem::path executable;
};

// Records that the application used the file now. The list is replaced whole (a temporary file,
// flushed, then renamed over it) while we hold an advisory write lock on it (fcntl, which lockf
// writers share), re-read once the lock is held so that no writer's change in between is lost. A
// path that is not UTF-8, not absolute or no longer there is skipped: false. A list that cannot be
// read, or is not a regular file, is left as it is and is the error.
util::Result<bool> add_to_recent_files(std::filesystem::path const& path, RecentApplication const& application,
                                       std::chrono::system_clock::time_point when);

// The MIME type the list records for a file of the kinds the application reads and writes, by its
// extension; "application/octet-stream" for any other.
std::string recent_mime_type(std::filesystem::path const& path);

}  // namespace vorn_linux
