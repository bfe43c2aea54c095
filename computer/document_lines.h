#pragma once

#include <expected>
#include <filesystem>
#include <vector>

#include "computer/docx/docx.h"
#include "computer/error.h"
#include "computer/kind.h"
#include "computer/readers.h"

namespace computer {

// The lines of a document by its kind, headings marked where the kind has them: what its text is
// made of and what a Word copy of it holds.
[[nodiscard]] std::expected<std::vector<Line>, ComputerError> document_lines(std::filesystem::path const& path, Kind kind);

// A Word document of the lines: a paragraph each, or a heading at its level.
docx::Document word_document(std::vector<Line> lines);

// The lines of a text without headings; empty lines are left out.
std::vector<Line> split_lines(std::string_view text);

}  // namespace computer
