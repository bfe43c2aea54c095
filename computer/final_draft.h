#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "computer/error.h"

// Screenplays of the Final Draft format (.fdx): an XML file whose Content element holds the
// script's paragraphs, each with its Text.
namespace computer::final_draft {

inline constexpr std::uint64_t screenplay_bytes = 16ull * 1024 * 1024;

// The paragraphs of a screenplay's XML text; a paragraph may be empty.
[[nodiscard]] std::expected<std::vector<std::string>, ComputerError> parsed(std::string_view xml);
[[nodiscard]] std::expected<std::vector<std::string>, ComputerError> paragraphs(std::filesystem::path const& path);
// The paragraphs, one empty line between them.
[[nodiscard]] std::expected<std::string, ComputerError> text(std::filesystem::path const& path);

}  // namespace computer::final_draft
