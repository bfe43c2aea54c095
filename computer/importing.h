#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "computer/error.h"
#include "computer/scrivener.h"

// Files the import dialog takes, made from the writer's documents in an import's scratch folder:
// Word, Markdown or plain text.
namespace computer::importing {

// The path of "{name}.{extension}" in the folder.
std::filesystem::path importable(std::filesystem::path const& folder, std::string_view name, std::string_view extension);
// Writes the text as the whole file.
[[nodiscard]] std::expected<void, ComputerError> write(std::filesystem::path const& path, std::string_view text);
// A project's parts as Markdown: a heading for each part's title ("Untitled" when it has none),
// then each non-blank line of its texts as a paragraph of its own.
std::string markdown(std::vector<scrivener::Part> const& parts);
// One line with Markdown's special characters escaped, so that it reads as the text it is.
std::string escaped(std::string_view line);
// A file name from a note's title.
std::string file_name(std::string_view title);

// The file to hand the import dialog for the writer's file at `path`, always inside `scratch`
// (created here): a Word copy of documents the dialog does not take, Markdown of a Scrivener-format
// project, text of a screenplay or a text file of another extension, and a plain copy under its
// own name of what the dialog takes as it is (md, pdf, txt, docx, markdown), so that the dialog
// never has to reach beyond the scratch folder.
[[nodiscard]] std::expected<std::filesystem::path, ComputerError> prepare(std::filesystem::path const& path,
                                                                          std::filesystem::path const& scratch);

// A Word document in `scratch` (created here) of a note's HTML body, named from its title: the
// body is first written as a whole HTML page beside it, which `to_word` then reads.
[[nodiscard]] std::expected<std::filesystem::path, ComputerError> note_document(std::filesystem::path const& scratch,
                                                                                std::string_view title, std::string_view html);

}  // namespace computer::importing
