#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "computer/error.h"

namespace computer {

// The whole file, or the system error of opening or reading it.
[[nodiscard]] std::expected<std::string, ComputerError> file_bytes(std::filesystem::path const& path);

// The whole file when its size (links followed) is at most `limit`; `TooLarge` otherwise.
[[nodiscard]] std::expected<std::string, ComputerError> sized_bytes(std::filesystem::path const& path, std::uint64_t limit);

// As `sized_bytes`, for a file that must be UTF-8 text: other bytes fail the read.
[[nodiscard]] std::expected<std::string, ComputerError> sized_text(std::filesystem::path const& path, std::uint64_t limit);

}  // namespace computer
