#include <algorithm>
#include <optional>

#include <md4c.h>

#include "testing/service/conversions/manuscript.h"

// Markdown both ways: read through md4c (CommonMark), written with ATX headings and emphasis.
namespace standin::conversions {

namespace {

class MarkdownReader {
public:
    Manuscript read(std::string_view text)
    {
        MD_PARSER parser{};
        parser.flags = MD_FLAG_NOHTML;
        parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) { return static_cast<MarkdownReader*>(self)->enter(type, detail); };
        parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) { return static_cast<MarkdownReader*>(self)->leave(type); };
        parser.enter_span = [](MD_SPANTYPE type, void*, void* self) { return static_cast<MarkdownReader*>(self)->span(type, true); };
        parser.leave_span = [](MD_SPANTYPE type, void*, void* self) { return static_cast<MarkdownReader*>(self)->span(type, false); };
        parser.text = [](MD_TEXTTYPE type, MD_CHAR const* text, MD_SIZE size, void* self) {
            return static_cast<MarkdownReader*>(self)->add(type, std::string_view(text, size));
        };
        md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, this);
        return std::move(manuscript_);
    }

private:
    int enter(MD_BLOCKTYPE type, void* detail)
    {
        if (type == MD_BLOCK_H) {
            open_ = Block{Block::Kind::Heading, static_cast<int>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level), {}};
        } else if (type == MD_BLOCK_P || type == MD_BLOCK_CODE) {
            open_ = Block{};
        } else if (type == MD_BLOCK_LI) {
            // A tight list's item holds its text without a paragraph of its own.
            open_ = Block{};
        } else if (type == MD_BLOCK_HR) {
            manuscript_.blocks.push_back(Block{Block::Kind::PageBreak, 0, {}});
        }
        return 0;
    }

    int leave(MD_BLOCKTYPE type)
    {
        if ((type == MD_BLOCK_H || type == MD_BLOCK_P || type == MD_BLOCK_CODE || type == MD_BLOCK_LI) && open_) {
            if (!open_->runs.empty()) {
                // A code block's last line ends in a line feed of its own.
                if (type == MD_BLOCK_CODE && open_->runs.back().text.ends_with('\n')) {
                    open_->runs.back().text.pop_back();
                }
                manuscript_.blocks.push_back(std::move(*open_));
            }
            open_.reset();
        }
        return 0;
    }

    int span(MD_SPANTYPE type, bool entering)
    {
        if (type == MD_SPAN_STRONG) {
            bold_ += entering ? 1 : -1;
        } else if (type == MD_SPAN_EM) {
            italic_ += entering ? 1 : -1;
        }
        return 0;
    }

    int add(MD_TEXTTYPE type, std::string_view text)
    {
        if (!open_) {
            return 0;
        }
        switch (type) {
        case MD_TEXT_SOFTBR:
            text = " ";
            break;
        case MD_TEXT_BR:
            text = "\n";
            break;
        case MD_TEXT_NULLCHAR:
            text = "\xEF\xBF\xBD";
            break;
        case MD_TEXT_ENTITY:
            text = decoded(text);
            break;
        default:
            break;
        }
        bool const bold = bold_ > 0;
        bool const italic = italic_ > 0;
        if (!open_->runs.empty() && open_->runs.back().bold == bold && open_->runs.back().italic == italic) {
            open_->runs.back().text += text;
        } else {
            open_->runs.push_back(Run{std::string(text), bold, italic});
        }
        return 0;
    }

    // The entities a manuscript meets; any other stays as written.
    static std::string_view decoded(std::string_view entity)
    {
        if (entity == "&amp;") {
            return "&";
        }
        if (entity == "&lt;") {
            return "<";
        }
        if (entity == "&gt;") {
            return ">";
        }
        if (entity == "&quot;") {
            return "\"";
        }
        if (entity == "&nbsp;") {
            return "\xC2\xA0";
        }
        return entity;
    }

    Manuscript manuscript_;
    std::optional<Block> open_;
    int bold_ = 0;
    int italic_ = 0;
};

// Characters that would start markup of their own are written behind a backslash.
std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '*' || c == '_' || c == '\\' || c == '`' || c == '#' || c == '[' || c == ']') {
            out += '\\';
        }
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

}  // namespace

Manuscript read_markdown(std::string_view text) { return MarkdownReader().read(text); }

std::string write_markdown(Manuscript const& manuscript)
{
    std::string out;
    for (Block const& block : manuscript.blocks) {
        if (!out.empty()) {
            out += '\n';
        }
        switch (block.kind) {
        case Block::Kind::PageBreak:
            out += "---\n";
            continue;
        case Block::Kind::Title:
            out += "# ";
            break;
        case Block::Kind::Heading:
            out += std::string(static_cast<std::size_t>(std::clamp(block.level, 1, 6)), '#') + ' ';
            break;
        case Block::Kind::Paragraph:
            break;
        }
        for (Run const& run : block.runs) {
            std::string_view const mark = run.bold && run.italic ? "***" : run.bold ? "**" : run.italic ? "*" : "";
            out += mark;
            out += escaped(run.text);
            out += mark;
        }
        out += '\n';
    }
    return out;
}

}  // namespace standin::conversions
