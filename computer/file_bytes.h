#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "computer/error.h"

namespace computer {

// The whole file, or the system error of opening or reading it.
[[nodiscard]] std::expected<std::string, ComputerError> file_bytes(std::filesystem::path const& path);

}  // namespace computer
