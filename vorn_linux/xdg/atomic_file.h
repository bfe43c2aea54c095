#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "util/error.h"

// Whole-file writes that no reader ever sees half done, for files other programs read while we
// write them (the desktop's lists and entries): the new bytes go to a temporary file beside the
// target, reach the disk, and only then take the target's name.
namespace vorn_linux {

// Puts `contents` in place of whatever `target` holds, in one rename.
util::Result<void> replace_file(std::filesystem::path const& target, std::string_view contents, mode_t mode);

// Puts `contents` at `target` only while no file is there; false (and nothing written) when
// another writer got there first.
util::Result<bool> create_file(std::filesystem::path const& target, std::string_view contents, mode_t mode);

// Everything an open file holds from its start, refused past `limit` bytes.
util::Result<std::string> read_all(int fd, std::size_t limit);

// The file's bytes; none when there is no file.
util::Result<std::optional<std::string>> read_file(std::filesystem::path const& path, std::size_t limit);

}  // namespace vorn_linux
