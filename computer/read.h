#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "computer/error.h"

namespace computer {

// The plain text of any document the companion reads, by its kind: a Scrivener project is its
// draft, a screenplay its paragraphs. A name of no known kind (a folder such as home included) is
// refused before anything is opened.
[[nodiscard]] std::expected<std::string, ComputerError> read(std::filesystem::path const& path);

}  // namespace computer
