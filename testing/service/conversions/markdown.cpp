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
        switch (type) {
        case MD_BLOCK_H:
            open_ = Block{Block::Kind::Heading, static_cast<int>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level), {}};
            break;
        case MD_BLOCK_P:
        case MD_BLOCK_CODE:
        case MD_BLOCK_LI:
            // A tight list's item holds its text without a paragraph of its own; a loose one's
            // paragraph goes on in the block its item opened.
            if (!open_) {
                open_ = Block{within(), 0, {}};
            }
            break;
        case MD_BLOCK_QUOTE:
            ++quotes_;
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            lists_.push_back(type == MD_BLOCK_OL ? Block::Kind::NumberedItem : Block::Kind::BulletItem);
            break;
        case MD_BLOCK_HR:
            manuscript_.blocks.push_back(Block{Block::Kind::SceneBreak, 0, {}});
            break;
        default:
            break;
        }
        return 0;
    }

    int leave(MD_BLOCKTYPE type)
    {
        if (type == MD_BLOCK_QUOTE) {
            --quotes_;
        } else if (type == MD_BLOCK_UL || type == MD_BLOCK_OL) {
            lists_.pop_back();
        } else if ((type == MD_BLOCK_H || type == MD_BLOCK_P || type == MD_BLOCK_CODE || type == MD_BLOCK_LI) && open_) {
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

    // What a text block is where it stands: an item of the innermost list, else a quote's text.
    Block::Kind within() const
    {
        if (!lists_.empty()) {
            return lists_.back();
        }
        return quotes_ > 0 ? Block::Kind::Quote : Block::Kind::Paragraph;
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
    std::vector<Block::Kind> lists_;
    int quotes_ = 0;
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

// A block's text that would open a quote, a list or a heading of its own at the start of its line
// has that character behind a backslash.
std::string line_start_escaped(std::string text)
{
    if (!text.empty() && (text[0] == '>' || text[0] == '-' || text[0] == '+' || text[0] == '=')) {
        return '\\' + text;
    }
    auto const digits = text.find_first_not_of("0123456789");
    if (digits > 0 && digits != std::string::npos && (text[digits] == '.' || text[digits] == ')')) {
        text.insert(digits, 1, '\\');
    }
    return text;
}

}  // namespace

Manuscript read_markdown(std::string_view text) { return MarkdownReader().read(text); }

std::string write_markdown(Manuscript const& manuscript)
{
    std::string out;
    Block::Kind previous = Block::Kind::PageBreak;
    int number = 0;
    for (Block const& block : manuscript.blocks) {
        bool const item = block.kind == Block::Kind::BulletItem || block.kind == Block::Kind::NumberedItem;
        number = block.kind == Block::Kind::NumberedItem && previous == Block::Kind::NumberedItem ? number + 1 : 1;
        // Items of one list stand line under line; two quoted paragraphs keep the quote between them.
        if (!out.empty()) {
            if (block.kind == previous && block.kind == Block::Kind::Quote) {
                out += ">\n";
            } else if (!(item && block.kind == previous)) {
                out += '\n';
            }
        }
        previous = block.kind;
        switch (block.kind) {
        case Block::Kind::PageBreak:
        case Block::Kind::SceneBreak:
            out += "---\n";
            continue;
        case Block::Kind::Title:
            out += "# ";
            break;
        case Block::Kind::Heading:
            out += std::string(static_cast<std::size_t>(std::clamp(block.level, 1, 6)), '#') + ' ';
            break;
        case Block::Kind::Quote:
            out += "> ";
            break;
        case Block::Kind::BulletItem:
            out += "- ";
            break;
        case Block::Kind::NumberedItem:
            out += std::to_string(number) + ". ";
            break;
        case Block::Kind::Paragraph:
            break;
        }
        for (Run const& run : block.runs) {
            std::string_view const mark = run.bold && run.italic ? "***" : run.bold ? "**" : run.italic ? "*" : "";
            out += mark;
            out += &run == &block.runs.front() && mark.empty() ? line_start_escaped(escaped(run.text)) : escaped(run.text);
            out += mark;
        }
        out += '\n';
    }
    return out;
}

}  // namespace standin::conversions
