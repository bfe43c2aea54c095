// The reading half of the answer: the parser's events into blocks. It stands on md4c and util
// alone, so the fuzz target builds it without the UI kit.

#include "assist/ask/answer_blocks.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <md4c.h>

#include "editor/markdown/parse.h"
#include "util/overloaded.h"
#include "util/utf8.h"
#include "util/whole_number.h"

namespace assist::ask::answer {

bool List::operator==(List const& other) const { return start == other.start && items == other.items; }

Paragraph& Reader::open_paragraph()
{
    if (!paragraph_) {
        paragraph_.emplace();
    }
    return *paragraph_;
}

std::vector<Block>* Reader::blocks_of_top()
{
    return std::visit(util::Overloaded{[](containers::Root& root) { return &root.blocks; },
                                       [](containers::Item& item) { return &item.blocks; },
                                       [](containers::List&) -> std::vector<Block>* { return nullptr; }},
                      containers_.back());
}

void Reader::flush()
{
    if (!paragraph_) {
        return;
    }
    Paragraph taken = std::move(*paragraph_);
    paragraph_.reset();
    // A span still open goes on in the next paragraph, from that paragraph's start: its offset
    // into the paragraph just ended means nothing there, and could fall inside a character.
    for (auto& open : open_spans_) {
        open.first = 0;
    }
    std::vector<Block>* blocks = blocks_of_top();
    if (blocks && !util::utf8::trim_white_space(taken.text).empty()) {
        blocks->push_back(Block{std::move(taken)});
    }
}

void Reader::start_list(std::optional<std::uint64_t> start)
{
    flush();
    containers_.emplace_back(containers::List{start, {}});
}

void Reader::end_list()
{
    flush();
    // The root is never popped: the parser balances its events, and a stray end is ignored.
    if (containers_.size() < 2) {
        return;
    }
    Container popped = std::move(containers_.back());
    containers_.pop_back();
    auto* list = std::get_if<containers::List>(&popped);
    std::vector<Block>* blocks = blocks_of_top();
    if (list && blocks) {
        blocks->push_back(Block{List{list->start, std::move(list->items)}});
    }
}

void Reader::start_item()
{
    flush();
    containers_.emplace_back(containers::Item{});
}

void Reader::end_item()
{
    flush();
    if (containers_.size() < 2) {
        return;
    }
    Container popped = std::move(containers_.back());
    containers_.pop_back();
    auto* item = std::get_if<containers::Item>(&popped);
    auto* list = std::get_if<containers::List>(&containers_.back());
    if (item && list) {
        list->items.push_back(std::move(item->blocks));
    }
}

void Reader::start_emphasis() { open_spans_.emplace_back(open_paragraph().text.size(), spans::Emphasis{}); }

void Reader::start_strong()
{
    // The parser does not report source ranges. A strong run starts at the answer's first byte
    // exactly when it is the first thing read after the block that holds it and that byte is a
    // strong delimiter.
    bool const first = events_ == 1 && !source_.empty() && (source_[0] == '*' || source_[0] == '_');
    open_spans_.emplace_back(open_paragraph().text.size(), first ? Span(spans::Lead{}) : Span(spans::Strong{}));
}

void Reader::start_link(util::SharedString url)
{
    open_spans_.emplace_back(open_paragraph().text.size(), spans::Link{std::move(url)});
}

void Reader::end_span()
{
    if (open_spans_.empty()) {
        return;
    }
    auto [start, span] = std::move(open_spans_.back());
    open_spans_.pop_back();
    bool const had_paragraph = paragraph_.has_value();
    Paragraph& paragraph = open_paragraph();
    if (had_paragraph && start < paragraph.text.size()) {
        paragraph.spans.emplace_back(ByteRange{start, paragraph.text.size()}, std::move(span));
    }
}

void Reader::end_image()
{
    if (images_ > 0) {
        --images_;
    }
}

void Reader::end_code()
{
    if (images_ > 0) {
        return;
    }
    Paragraph& paragraph = open_paragraph();
    std::size_t const start = std::min(code_start_, paragraph.text.size());
    if (start < paragraph.text.size()) {
        paragraph.spans.emplace_back(ByteRange{start, paragraph.text.size()}, spans::Code{});
    }
}

void Reader::text(std::string_view text)
{
    if (images_ == 0) {
        open_paragraph().text.append(text);
    }
}

void Reader::soft_break() { open_paragraph().text.push_back(' '); }

void Reader::hard_break() { open_paragraph().text.push_back('\n'); }

std::vector<Block> Reader::finish() &&
{
    flush();
    return std::move(std::get<containers::Root>(containers_.front()).blocks);
}

namespace events {

// An entity reference as text: numeric ones and the few named ones answers use; any other
// stays as written.
std::string entity_text(std::string_view entity)
{
    static constexpr std::pair<std::string_view, std::string_view> named[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", "\xC2\xA0"}};
    for (auto const& [name, text] : named) {
        if (entity == name) {
            return std::string(text);
        }
    }
    if (entity.size() > 3 && entity.substr(0, 2) == "&#" && entity.back() == ';') {
        std::string_view digits = entity.substr(2, entity.size() - 3);
        int base = 10;
        if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
            base = 16;
            digits.remove_prefix(1);
        }
        if (auto const value = util::whole_number<std::uint32_t>(digits, base)) {
            // Zero, surrogates and values past the last code point read as the replacement character.
            bool const valid = *value != 0 && *value <= 0x10FFFF && (*value < 0xD800 || *value > 0xDFFF);
            return util::utf8::encode(valid ? static_cast<char32_t>(*value) : U'\uFFFD');
        }
    }
    return std::string(entity);
}

// The md4c callbacks, each handing its event to the reader.
Reader& reader_of(void* userdata) { return *static_cast<Reader*>(userdata); }

// The opening and closing of a block: paragraphs, headings and code blocks end the paragraph
// being built either way; lists and items open and close their containers; the rest (quotes,
// HTML blocks, rules) changes nothing.
int block(MD_BLOCKTYPE type, void* detail, void* userdata, bool entering)
{
    Reader& reader = reader_of(userdata);
    if (type == MD_BLOCK_DOC) {
        return 0;
    }
    reader.note_event();
    switch (type) {
    case MD_BLOCK_P:
    case MD_BLOCK_H:
    case MD_BLOCK_CODE:
        reader.flush();
        break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
        if (!entering) {
            reader.end_list();
        } else if (type == MD_BLOCK_OL) {
            reader.start_list(static_cast<MD_BLOCK_OL_DETAIL const*>(detail)->start);
        } else {
            reader.start_list(std::nullopt);
        }
        break;
    case MD_BLOCK_LI:
        entering ? reader.start_item() : reader.end_item();
        break;
    default:
        break;
    }
    return 0;
}

int enter_span(MD_SPANTYPE type, void* detail, void* userdata)
{
    Reader& reader = reader_of(userdata);
    switch (type) {
    case MD_SPAN_EM:
        reader.start_emphasis();
        break;
    case MD_SPAN_STRONG:
        reader.start_strong();
        break;
    case MD_SPAN_A: {
        MD_ATTRIBUTE const& href = static_cast<MD_SPAN_A_DETAIL const*>(detail)->href;
        reader.start_link(util::SharedString(std::string_view(href.text, href.size)));
        break;
    }
    case MD_SPAN_IMG:
        reader.start_image();
        break;
    case MD_SPAN_CODE:
        reader.start_code();
        break;
    default:
        break;
    }
    reader.note_event();
    return 0;
}

int leave_span(MD_SPANTYPE type, void*, void* userdata)
{
    Reader& reader = reader_of(userdata);
    reader.note_event();
    switch (type) {
    case MD_SPAN_EM:
    case MD_SPAN_STRONG:
    case MD_SPAN_A:
        reader.end_span();
        break;
    case MD_SPAN_IMG:
        reader.end_image();
        break;
    case MD_SPAN_CODE:
        reader.end_code();
        break;
    default:
        break;
    }
    return 0;
}

int on_text(MD_TEXTTYPE type, MD_CHAR const* text, MD_SIZE size, void* userdata)
{
    Reader& reader = reader_of(userdata);
    reader.note_event();
    std::string_view const piece(text, size);
    switch (type) {
    case MD_TEXT_NORMAL:
    case MD_TEXT_CODE:
        reader.text(piece);
        break;
    case MD_TEXT_ENTITY:
        reader.text(entity_text(piece));
        break;
    case MD_TEXT_NULLCHAR:
        reader.text("\xEF\xBF\xBD");
        break;
    case MD_TEXT_SOFTBR:
        reader.soft_break();
        break;
    case MD_TEXT_BR:
        reader.hard_break();
        break;
    default:
        // Raw HTML is dropped.
        break;
    }
    return 0;
}

}  // namespace events

std::vector<Block> read(std::string_view markdown)
{
    Reader reader(markdown);
    MD_PARSER parser{};
    parser.abi_version = 0;
    // Plain CommonMark: no extension flag.
    parser.flags = 0;
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* userdata) { return events::block(type, detail, userdata, true); };
    parser.leave_block = [](MD_BLOCKTYPE type, void* detail, void* userdata) { return events::block(type, detail, userdata, false); };
    parser.enter_span = events::enter_span;
    parser.leave_span = events::leave_span;
    parser.text = events::on_text;
    (void)editor::markdown::parse(markdown, parser, &reader);
    return std::move(reader).finish();
}

std::string marker(std::optional<std::uint64_t> start, std::size_t index)
{
    if (!start) {
        return "\xE2\x80\xA2";
    }
    std::uint64_t const most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t const n = index > most - *start ? most : *start + index;
    return fmt::format("{}.", n);
}

}  // namespace assist::ask::answer
