#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "computer/docx/docx.h"
#include "testing/service/json_replies.h"

// The stand-in's conversions of manuscripts, for real: every format is read into the blocks of
// one document (the docx library's), which becomes pages, and pages become a document again to be
// written in any format.
namespace standin::conversions {

using Manuscript = computer::docx::Document;
using computer::docx::Block;
using computer::docx::Run;

// Why a file is not converted, with the service's error code.
struct Refusal {
    std::string code;
    std::string message;
    bool operator==(Refusal const&) const = default;
};

// The most pages one import may make.
inline constexpr std::size_t max_import_pages = 200;

// The formats both ways: "docx", "pdf", "md", "txt".
enum class Format : std::uint8_t { Docx, Pdf, Md, Txt };
// By the file name's extension ("notes.MARKDOWN" is Markdown); none for any other.
std::optional<Format> format_of(std::string_view filename);
std::optional<Format> format_named(std::string_view name);
std::string_view name(Format format);
std::string_view content_type(Format format);

[[nodiscard]] std::expected<Manuscript, Refusal> read_docx(std::span<std::uint8_t const> bytes);
[[nodiscard]] std::expected<Manuscript, Refusal> read_pdf(std::span<std::uint8_t const> bytes);
Manuscript read_markdown(std::string_view text);
// Paragraphs between blank lines; a line break inside one stays a line break.
Manuscript read_text(std::string_view text);
[[nodiscard]] std::expected<Manuscript, Refusal> read(Format format, std::span<std::uint8_t const> bytes);

std::string write_markdown(Manuscript const& manuscript);
std::string write_text(Manuscript const& manuscript);
// An A4 PDF set in the carried serif.
std::string write_pdf(Manuscript const& manuscript);
std::string write(Format format, Manuscript const& manuscript);

// One page an import makes: its title and its blocks as document nodes.
struct ImportedPage {
    std::string title;
    Json blocks;
};
// A new page at each heading of the highest rank the manuscript has (the title first, then
// heading 1, and so on), the heading kept on its page; without headings, one page named `stem`.
// Text before the first heading is a page of its own, named `stem` too.
std::vector<ImportedPage> pages_of(Manuscript const& manuscript, std::string_view stem);

// A stored page as blocks: its title as a heading of the first level, then its text.
void append_page(Manuscript& manuscript, std::string_view title, Json const& document);

}  // namespace standin::conversions
