// The stand-in's conversions of manuscripts to pages and back.

#include "testing/service/conversions/manuscript.h"

#include <algorithm>
#include <array>
#include <optional>

namespace standin::conversions {

namespace {

constexpr std::array<std::string_view, 4> format_names{"docx", "pdf", "md", "txt"};

// The rank a heading starts pages at: the title first, then the heading levels.
int rank(Block const& block)
{
    switch (block.kind) {
    case Block::Kind::Title:
        return 0;
    case Block::Kind::Heading:
        return block.level;
    default:
        return 99;
    }
}

Json text_nodes(std::vector<Run> const& runs)
{
    Json content = Json::array();
    for (Run const& run : runs) {
        Json marks = Json::array();
        if (run.bold) {
            marks.push_back(Json{{"type", "bold"}});
        }
        if (run.italic) {
            marks.push_back(Json{{"type", "italic"}});
        }
        std::string_view rest = run.text;
        for (bool first = true;; first = false) {
            auto const end = rest.find('\n');
            if (!first) {
                content.push_back(Json{{"type", "hardBreak"}});
            }
            if (std::string_view const piece = rest.substr(0, end); !piece.empty()) {
                Json text{{"type", "text"}, {"text", piece}};
                if (!marks.empty()) {
                    text["marks"] = marks;
                }
                content.push_back(std::move(text));
            }
            if (end == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(end + 1);
        }
    }
    return content;
}

Json paragraph_of(Block const& block) { return Json{{"type", "paragraph"}, {"content", text_nodes(block.runs)}}; }

// The container a quote or a list item stands in, and where its paragraph goes inside it.
std::optional<std::string_view> container_of(Block::Kind kind)
{
    switch (kind) {
    case Block::Kind::Quote:
        return "blockquote";
    case Block::Kind::BulletItem:
        return "bulletList";
    case Block::Kind::NumberedItem:
        return "orderedList";
    default:
        return std::nullopt;
    }
}

// Appends the block to a page's nodes: quotes and list items next to one of their kind join it.
void append_node(Block const& block, Json& nodes)
{
    if (auto const container = container_of(block.kind)) {
        Json item = block.kind == Block::Kind::Quote ? paragraph_of(block)
                                                     : Json{{"type", "listItem"}, {"content", Json::array({paragraph_of(block)})}};
        if (nodes.empty() || nodes.back().value("type", "") != *container) {
            nodes.push_back(Json{{"type", *container}, {"content", Json::array()}});
        }
        nodes.back()["content"].push_back(std::move(item));
        return;
    }
    switch (block.kind) {
    case Block::Kind::PageBreak:
    case Block::Kind::SceneBreak:
        nodes.push_back(Json{{"type", "horizontalRule"}});
        return;
    case Block::Kind::Title:
    case Block::Kind::Heading:
        nodes.push_back(Json{{"type", "heading"},
                             {"attrs", Json{{"textAlign", "left"}, {"level", std::clamp(block.level, 1, 6)}}},
                             {"content", text_nodes(block.runs)}});
        return;
    default:
        nodes.push_back(paragraph_of(block));
    }
}

void runs_of(Json const& node, bool bold, bool italic, std::vector<Run>& runs)
{
    std::string const type = node.value("type", "");
    if (type == "text") {
        for (auto const& mark : node.value("marks", Json::array())) {
            bold = bold || mark.value("type", "") == "bold";
            italic = italic || mark.value("type", "") == "italic";
        }
        std::string const text = node.value("text", "");
        if (!runs.empty() && runs.back().bold == bold && runs.back().italic == italic) {
            runs.back().text += text;
        } else {
            runs.push_back(Run{text, bold, italic});
        }
    } else if (type == "hardBreak") {
        runs_of(Json{{"type", "text"}, {"text", "\n"}}, bold, italic, runs);
    }
    for (auto const& child : node.value("content", Json::array())) {
        runs_of(child, bold, italic, runs);
    }
}

// The blocks of a node, its text blocks taking the kind of what holds them: a quote's paragraphs
// are quotes, a list's paragraphs its items.
void blocks_of(Json const& node, Block::Kind within, Manuscript& manuscript)
{
    std::string const type = node.value("type", "");
    if (type == "heading" || type == "paragraph" || type == "codeBlock") {
        Block block;
        block.kind = within;
        if (type == "heading") {
            block.kind = Block::Kind::Heading;
            block.level = std::clamp(node.contains("attrs") ? node["attrs"].value("level", 1) : 1, 1, 6);
        }
        runs_of(node, false, false, block.runs);
        if (!block.runs.empty()) {
            manuscript.blocks.push_back(std::move(block));
        }
        return;
    }
    if (type == "horizontalRule") {
        manuscript.blocks.push_back(Block{Block::Kind::SceneBreak, 0, {}});
        return;
    }
    // A list inside a quote is still a list; a quote inside a list item stays the item.
    if (type == "blockquote" && within == Block::Kind::Paragraph) {
        within = Block::Kind::Quote;
    } else if (type == "bulletList") {
        within = Block::Kind::BulletItem;
    } else if (type == "orderedList") {
        within = Block::Kind::NumberedItem;
    }
    for (auto const& child : node.value("content", Json::array())) {
        blocks_of(child, within, manuscript);
    }
}

}  // namespace

std::optional<Format> format_of(std::string_view filename)
{
    auto const dot = filename.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string extension(filename.substr(dot + 1));
    std::ranges::transform(extension, extension.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension == "markdown" ? std::optional(Format::Md) : format_named(extension);
}

std::optional<Format> format_named(std::string_view name)
{
    auto const found = std::ranges::find(format_names, name);
    return found == format_names.end() ? std::nullopt : std::optional(static_cast<Format>(found - format_names.begin()));
}

std::string_view name(Format format) { return format_names[static_cast<std::size_t>(format)]; }

std::string_view content_type(Format format)
{
    switch (format) {
    case Format::Docx:
        return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    case Format::Pdf:
        return "application/pdf";
    case Format::Md:
        return "text/markdown; charset=utf-8";
    case Format::Txt:
        break;
    }
    return "text/plain; charset=utf-8";
}

std::expected<Manuscript, Refusal> read(Format format, std::span<std::uint8_t const> bytes)
{
    std::string_view const text(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    switch (format) {
    case Format::Docx:
        return read_docx(bytes);
    case Format::Pdf:
        return read_pdf(bytes);
    case Format::Md:
        return read_markdown(text);
    case Format::Txt:
        break;
    }
    return read_text(text);
}

std::string write(Format format, Manuscript const& manuscript)
{
    switch (format) {
    case Format::Docx: {
        auto const bytes = computer::docx::write(manuscript);
        return std::string(bytes.begin(), bytes.end());
    }
    case Format::Pdf:
        return write_pdf(manuscript);
    case Format::Md:
        return write_markdown(manuscript);
    case Format::Txt:
        break;
    }
    return write_text(manuscript);
}

std::expected<Manuscript, Refusal> read_docx(std::span<std::uint8_t const> bytes)
{
    using computer::docx::ReadError;
    auto document = computer::docx::read(bytes);
    if (document) {
        return std::move(*document);
    }
    switch (document.error()) {
    case ReadError::Encrypted:
        return std::unexpected(Refusal{"encrypted_document", "The document is password-protected."});
    case ReadError::Macros:
        return std::unexpected(Refusal{"unsafe_document", "The document carries macros."});
    case ReadError::TooLarge:
        return std::unexpected(Refusal{"document_too_complex", "The document inflates past 50 MB."});
    case ReadError::Invalid:
        break;
    }
    return std::unexpected(Refusal{"invalid_document", "The file is no Word document."});
}

std::vector<ImportedPage> pages_of(Manuscript const& manuscript, std::string_view stem)
{
    int top = 99;
    for (Block const& block : manuscript.blocks) {
        top = std::min(top, rank(block));
    }
    std::vector<ImportedPage> pages;
    for (Block const& block : manuscript.blocks) {
        if (top < 99 && rank(block) == top) {
            pages.push_back(ImportedPage{block.text(), Json::array()});
        } else if (pages.empty()) {
            pages.push_back(ImportedPage{std::string(stem), Json::array()});
        }
        append_node(block, pages.back().blocks);
    }
    if (pages.empty()) {
        pages.push_back(ImportedPage{std::string(stem), Json::array({Json{{"type", "paragraph"}}})});
    }
    return pages;
}

void append_page(Manuscript& manuscript, std::string_view title, Json const& document)
{
    if (!title.empty()) {
        manuscript.blocks.push_back(Block{Block::Kind::Heading, 1, {Run{std::string(title), false, false}}});
    }
    Manuscript page;
    blocks_of(document, Block::Kind::Paragraph, page);
    // A page that opens with its own title as a heading does not repeat it.
    auto from = page.blocks.begin();
    if (!title.empty() && from != page.blocks.end() && from->kind == Block::Kind::Heading && from->text() == title) {
        ++from;
    }
    manuscript.blocks.insert(manuscript.blocks.end(), from, page.blocks.end());
}

}  // namespace standin::conversions
