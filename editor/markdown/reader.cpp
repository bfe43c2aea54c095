// Reading pasted Markdown into the page's blocks and marks.

#include "editor/markdown/reader.h"

#include <algorithm>
#include <limits>

#include <md4c.h>
#include <unicode/uchar.h>

#include "document/utf16.h"
#include "editor/markdown/autolinks.h"
#include "editor/markdown/parse.h"
#include "editor/markdown/references.h"
#include "util/log.h"
#include "util/utf8.h"

namespace editor::markdown {

using document::Mark;
using document::MarkSet;
using document::Node;
using document::NodeKind;
using Type = NodeKind::Type;

namespace {

// Decides whether pasted text is Markdown and turns it into document nodes. read gives md4c a set
// of callbacks that share one Parse; they pass the events on to its Reader, which gathers text in
// pending_, inline nodes in textblock_ and finished blocks in containers_ or blocks_. Pending text
// must be flushed before a mark or a block changes, because flush_text uses the marks and the
// textblock open at that moment. It also runs find_addresses, which picks out bare web and e-mail
// addresses to link. finish closes what is still open and gives up the blocks.
bool is_white(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0; }

std::u32string decoded(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        out.push_back(document::utf16::decode(text, i));
    }
    return out;
}

// Whether one line signals a Markdown block.
bool signals(std::u32string_view line)
{
    std::size_t spaces = 0;
    while (spaces < line.size() && line[spaces] == U' ') {
        ++spaces;
    }
    // Four leading spaces make indented code in CommonMark, so a "#" behind them is no heading.
    if (spaces >= 4) {
        return false;
    }
    std::u32string_view const rest = line.substr(spaces);
    auto at = [&](std::size_t i) -> char32_t { return i < rest.size() ? rest[i] : 0; };
    auto white_at = [&](std::size_t i) { return i < rest.size() && is_white(rest[i]); };
    auto solid_at = [&](std::size_t i) { return i < rest.size() && !is_white(rest[i]); };

    std::size_t hashes = 0;
    while (at(hashes) == U'#') {
        ++hashes;
    }
    // A blank must follow the hashes: "## Plan" counts, while "#tag", a bare "#" and seven hashes
    // do not.
    if (hashes >= 1 && hashes <= 6 && white_at(hashes)) {
        return true;
    }
    if (at(0) == U'>') {
        // One blank after ">" is optional, but text must come next: ">x" and "> x" count, a lone
        // ">" does not.
        std::size_t const next = white_at(1) ? 2 : 1;
        if (solid_at(next)) {
            return true;
        }
    }
    // Exactly one blank and then text: "- x" counts, "-x" and "-  x" do not. "* * *" is caught
    // here too, not by the test for thematic breaks below.
    if ((at(0) == U'*' || at(0) == U'+' || at(0) == U'-') && white_at(1) && solid_at(2)) {
        return true;
    }
    std::size_t digits = 0;
    while (at(digits) >= U'0' && at(digits) <= U'9') {
        ++digits;
    }
    // In "12) x" the ")" is looked for at 2, the blank at 3 and the text at 4; "3.5" fails for
    // want of the blank.
    if (digits > 0 && (at(digits) == U'.' || at(digits) == U')') && white_at(digits + 1) && solid_at(digits + 2)) {
        return true;
    }
    if (rest.starts_with(U"```") || rest.starts_with(U"~~~")) {
        return true;
    }
    std::u32string_view trimmed = rest;
    while (!trimmed.empty() && is_white(trimmed.back())) {
        trimmed.remove_suffix(1);
    }
    if (trimmed.size() >= 3) {
        for (char32_t c : {U'-', U'_', U'*'}) {
            if (std::ranges::all_of(trimmed, [c](char32_t x) { return x == c; })) {
                return true;
            }
        }
    }
    return false;
}

// ---- bare addresses ----

bool is_spacing(char32_t c)
{
    // These characters end a web address. Unlike is_white, the list takes U+FEFF and leaves out
    // U+0085.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}
bool is_ascii_alnum(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9'); }
bool is_local_char(char32_t c) { return is_ascii_alnum(c) || std::u32string_view(U".!#$%&'*+/=?_`{|}~-").contains(c); }
bool is_trailing(char32_t c) { return std::u32string_view(U"?!.,:;*_'\"~()&").contains(c); }
bool is_closing(char32_t c) { return is_trailing(c) && c != U'(' && c != U'&'; }

std::string encode(std::u32string_view chars)
{
    std::string utf8;
    for (char32_t c : chars) {
        util::utf8::append(utf8, c);
    }
    return utf8;
}

// The candidate cut back until a pass of the trimming rules changes nothing.
std::size_t trimmed_end(std::u32string_view chars, std::size_t start, std::size_t end)
{
    while (true) {
        std::size_t i = start;
        std::size_t cut = end;
        while (i < end && cut == end) {
            char32_t const c = chars[i];
            if (!is_trailing(c)) {
                ++i;
            } else if (c == U'&') {
                std::size_t j = i + 1;
                while (j < end && is_ascii_alnum(chars[j])) {
                    ++j;
                }
                if (j > i + 1 && j + 1 == end && chars[j] == U';') {
                    cut = i;
                } else {
                    ++i;
                }
            } else if (c == U'(') {
                if (i + 1 == end) {
                    cut = i;
                } else {
                    // A "(" whose ")" lies inside the candidate is stepped over, so "/x_(y)" keeps
                    // both. Without one, the address ends before the "(".
                    std::size_t const close = chars.substr(0, end).find(U')', i + 1);
                    if (close == std::u32string_view::npos) {
                        cut = i;
                    } else {
                        i = close + 1;
                    }
                }
            } else {
                std::size_t j = i;
                while (j < end && is_closing(chars[j])) {
                    ++j;
                }
                if (j == end) {
                    cut = end - 1;
                } else {
                    i = j;
                }
            }
        }
        if (cut == end) {
            return end;
        }
        end = cut;
    }
}

struct Found {
    std::size_t end = 0;
    std::string href;
};

std::optional<Found> web_at(std::u32string_view chars, std::size_t pos)
{
    autolinks::Prefix const prefix = autolinks::prefix(std::span(chars.data() + pos, chars.size() - pos));
    if (!prefix.found || pos + prefix.length >= chars.size()) {
        return std::nullopt;
    }
    char32_t const after = chars[pos + prefix.length];
    if (!is_ascii_alnum(after) && after != U'-') {
        return std::nullopt;
    }
    std::size_t end = pos;
    while (end < chars.size() && !is_spacing(chars[end]) && chars[end] != U'<') {
        ++end;
    }
    end = trimmed_end(chars, pos, end);
    std::u32string_view const address = chars.substr(pos, end - pos);
    std::string href = address.starts_with(U"www.") ? "http://" + encode(address) : encode(address);
    return Found{end, autolinks::encode_uri(href)};
}

std::optional<Found> email_at(std::u32string_view chars, std::size_t pos)
{
    std::span<char32_t const> const all(chars.data(), chars.size());
    std::size_t i = pos;
    while (i < chars.size() && (is_ascii_alnum(chars[i]) || std::u32string_view(U"._+-").contains(chars[i]))) {
        ++i;
    }
    if (i == pos || i >= chars.size() || chars[i] != U'@') {
        return std::nullopt;
    }
    auto const count = autolinks::label_counter(all);
    std::size_t const first = count(i + 1);
    if (first == 0 || i + 1 + first >= chars.size() || chars[i + 1 + first] != U'.') {
        return std::nullopt;
    }
    autolinks::Labels const labels = autolinks::domain_labels(all, i + 1 + first, count);
    if (!labels.found) {
        return std::nullopt;
    }
    return Found{labels.end, autolinks::encode_uri("mailto:" + encode(chars.substr(pos, labels.end - pos)))};
}

// Tells find_addresses where to stop skipping plain text and try for an address again. An e-mail
// address counts only after a character that cannot belong to a local part, so the middle of a
// longer local part is no new start.
bool starts_over(std::u32string_view chars, std::size_t p)
{
    std::span<char32_t const> const all(chars.data(), chars.size());
    char32_t const c = chars[p];
    if (std::u32string_view(U"\\<![`*~_").contains(c) || autolinks::prefix(all.subspan(p)).found) {
        return true;
    }
    return p > 0 && (chars[p - 1] == U' ' || !is_local_char(chars[p - 1])) && autolinks::address_at(all, p);
}

// ---- parser glue ----

struct Parse {
    Reader reader;
    // While this is set, on_text gathers the span in code, which may take several events, until
    // leave_span hands it over as one piece.
    bool in_code_span = false;
    std::string code;
};

int enter_block(MD_BLOCKTYPE type, void* detail, void* data)
{
    Reader& r = static_cast<Parse*>(data)->reader;
    r.flush_text();
    switch (type) {
    case MD_BLOCK_P:
        r.start_textblock(NodeKind::paragraph());
        break;
    case MD_BLOCK_H:
        r.start_textblock(NodeKind::heading(document::TextAlign::Left,
                                            static_cast<std::uint8_t>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level)));
        break;
    case MD_BLOCK_CODE: {
        auto const* code = static_cast<MD_BLOCK_CODE_DETAIL*>(detail);
        std::optional<std::string> language;
        // Indented code has no fence character and so no language. For a fence the language is the
        // first word of the info string: "cpp title" gives "cpp". With no blank after the word,
        // find_first_of gives npos and substr takes the rest.
        if (code->fence_char != 0) {
            std::string const info = attribute(code->info);
            std::size_t const start = info.find_first_not_of(" \t\n\r\f\v");
            if (start != std::string::npos) {
                language = info.substr(start, info.find_first_of(" \t\n\r\f\v", start) - start);
            }
        }
        r.start_textblock(NodeKind::code_block(std::move(language)));
        break;
    }
    case MD_BLOCK_QUOTE:
        // Text of a tight list item may still be open here. It is closed into the item before the
        // new container starts, so an item "a" with a nested list keeps its paragraph ahead of
        // that list.
        r.close_textblock();
        r.start_container(NodeKind::blockquote());
        break;
    case MD_BLOCK_OL: {
        auto const start = static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start;
        r.close_textblock();
        r.start_container(NodeKind::ordered_list(static_cast<std::int64_t>(
            std::min<std::uint64_t>(start, std::numeric_limits<std::int64_t>::max()))));
        break;
    }
    case MD_BLOCK_UL:
        r.close_textblock();
        r.start_container(NodeKind::bullet_list());
        break;
    case MD_BLOCK_LI:
        r.close_textblock();
        r.start_container(NodeKind::list_item());
        break;
    case MD_BLOCK_HR:
        r.thematic_break();
        break;
    default:
        break;
    }
    return 0;
}

int leave_block(MD_BLOCKTYPE type, void*, void* data)
{
    Reader& r = static_cast<Parse*>(data)->reader;
    // The flush must come before the textblock closes, or add_inline would open a new paragraph
    // for the pending text.
    r.flush_text();
    switch (type) {
    case MD_BLOCK_P:
    case MD_BLOCK_H:
    case MD_BLOCK_CODE:
        r.close_textblock();
        break;
    case MD_BLOCK_QUOTE:
    case MD_BLOCK_OL:
    case MD_BLOCK_UL:
    case MD_BLOCK_LI:
        r.end_container();
        break;
    default:
        break;
    }
    return 0;
}

int enter_span(MD_SPANTYPE type, void* detail, void* data)
{
    auto* p = static_cast<Parse*>(data);
    // Text before the span must not get its mark; leave_span flushes before it pops so that the
    // text inside does.
    p->reader.flush_text();
    switch (type) {
    case MD_SPAN_EM:
        p->reader.push_mark(Mark::italic());
        break;
    case MD_SPAN_STRONG:
        p->reader.push_mark(Mark::bold());
        break;
    case MD_SPAN_DEL:
        p->reader.push_mark(Mark::strike());
        break;
    case MD_SPAN_A: {
        std::string const href = autolinks::encode_uri(attribute(static_cast<MD_SPAN_A_DETAIL*>(detail)->href));
        // A refused address still takes a place on the stack, so that its end pops it.
        p->reader.push_mark(document::is_allowed_link_uri(href) ? std::optional(Mark::link(document::Link::create(href)))
                                                                : std::nullopt);
        break;
    }
    case MD_SPAN_CODE:
        p->in_code_span = true;
        p->code.clear();
        break;
    default:
        break;
    }
    return 0;
}

int leave_span(MD_SPANTYPE type, void*, void* data)
{
    auto* p = static_cast<Parse*>(data);
    p->reader.flush_text();
    switch (type) {
    case MD_SPAN_EM:
    case MD_SPAN_STRONG:
    case MD_SPAN_DEL:
    case MD_SPAN_A:
        p->reader.pop_mark();
        break;
    case MD_SPAN_CODE:
        p->in_code_span = false;
        p->reader.code_span(p->code);
        break;
    default:
        break;
    }
    return 0;
}

int on_text(MD_TEXTTYPE type, MD_CHAR const* chars, MD_SIZE size, void* data)
{
    auto* p = static_cast<Parse*>(data);
    std::string_view const t(chars, size);
    // Code goes around pending_, so no addresses are looked for in it. A line break becomes a
    // space and a NUL becomes U+FFFD.
    if (p->in_code_span) {
        if (type == MD_TEXT_SOFTBR || type == MD_TEXT_BR) {
            p->code += ' ';
        } else {
            p->code += type == MD_TEXT_NULLCHAR ? "\xEF\xBF\xBD" : t;
        }
        return 0;
    }
    switch (type) {
    case MD_TEXT_NORMAL:
    case MD_TEXT_CODE:
        p->reader.text(t);
        break;
    case MD_TEXT_ENTITY:
        p->reader.text(reference(t));
        break;
    case MD_TEXT_NULLCHAR:
        p->reader.text("\xEF\xBF\xBD");
        break;
    case MD_TEXT_SOFTBR:
        p->reader.text(" ");
        break;
    case MD_TEXT_BR:
        p->reader.flush_text();
        p->reader.hard_break();
        break;
    case MD_TEXT_HTML:
        p->reader.flush_text();
        // HTML source is kept as text, and going around pending_ keeps addresses in it from
        // becoming links.
        p->reader.raw(t);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

bool looks_like(std::string_view text)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (signals(decoded(line))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::vector<Piece> find_addresses(std::string_view text)
{
    std::u32string const chars = decoded(text);
    std::vector<Piece> pieces;
    std::size_t plain_from = 0;
    auto emit_plain = [&](std::size_t to) {
        if (to > plain_from) {
            pieces.push_back({encode(std::u32string_view(chars).substr(plain_from, to - plain_from)), std::nullopt});
        }
    };
    std::size_t pos = 0;
    while (pos < chars.size()) {
        std::optional<Found> found = web_at(chars, pos);
        if (!found) {
            found = email_at(chars, pos);
        }
        if (found) {
            emit_plain(pos);
            pieces.push_back({encode(std::u32string_view(chars).substr(pos, found->end - pos)), std::move(found->href)});
            pos = plain_from = found->end;
            continue;
        }
        // A run of "~" or "`" is passed as a whole, since starts_over would stop at each of its
        // characters.
        if (chars[pos] == U'~' || chars[pos] == U'`') {
            char32_t const run = chars[pos];
            while (pos < chars.size() && chars[pos] == run) {
                ++pos;
            }
        } else {
            ++pos;
        }
        // An address right after the passed character is tried at once, without the look at the
        // preceding character that starts_over takes.
        if (pos < chars.size() && autolinks::address_at(std::span(chars.data(), chars.size()), pos)) {
            continue;
        }
        while (pos < chars.size() && !starts_over(chars, pos)) {
            ++pos;
        }
    }
    emit_plain(chars.size());
    return pieces;
}

// ---- the reader ----

void Reader::push_block(std::optional<Node> node)
{
    // A node that could not be made arrives as nullopt and is dropped. Others go to the innermost
    // open container, or to the top level.
    if (!node) {
        return;
    }
    (containers_.empty() ? blocks_ : containers_.back().children).push_back(std::move(*node));
}

MarkSet Reader::current_marks() const
{
    MarkSet marks;
    for (auto const& mark : marks_) {
        if (mark) {
            marks = marks.with(*mark);
        }
    }
    return marks;
}

bool Reader::in_link() const
{
    // An empty entry is a link whose target was refused. Counting it keeps flush_text from making
    // a link out of the text inside.
    return std::ranges::any_of(marks_, [](auto const& m) { return !m || m->kind() == document::MarkKind::Link; });
}

bool Reader::in_code_block() const { return textblock_ && textblock_->kind.type() == Type::CodeBlock; }

void Reader::add_inline(std::optional<Node> node)
{
    if (!node) {
        return;
    }
    // md4c reports no paragraph inside a tight list item, so the item's text opens one here.
    if (!textblock_) {
        textblock_ = Open{NodeKind::paragraph(), {}};
    }
    if (in_code_block()) {
        if (!(*node)->is_text()) {
            return;
        }
        node = Node::text((*node)->text());
        if (!node) {
            return;
        }
    }
    std::vector<Node>& children = textblock_->children;
    // Text that follows text with equal marks is joined to it, so one stretch of text does not end
    // up as several nodes.
    if (!children.empty() && children.back()->is_text() && (*node)->is_text() &&
        children.back()->marks() == (*node)->marks()) {
        std::string joined(children.back()->text());
        joined += (*node)->text();
        children.back() = Node::with_text(children.back(), std::move(joined));
        return;
    }
    children.push_back(std::move(*node));
}

void Reader::close_textblock()
{
    if (!textblock_) {
        return;
    }
    Open open = std::move(*textblock_);
    textblock_.reset();
    // md4c reports a newline after the last code line too, and that one is not content. Only one
    // is removed, and a block that held nothing else loses its text node instead of keeping an
    // empty one.
    if (open.kind.type() == Type::CodeBlock && !open.children.empty() && open.children.back()->is_text()) {
        std::string text(open.children.back()->text());
        if (text.ends_with('\n')) {
            text.pop_back();
        }
        if (text.empty()) {
            open.children.pop_back();
        } else {
            open.children.back() = Node::with_text(open.children.back(), std::move(text));
        }
    }
    push_block(close(std::move(open)));
}

void Reader::flush_text()
{
    // A moved-from string has no fixed content, so pending_ is cleared before more text arrives.
    std::string text = std::move(pending_);
    pending_.clear();
    if (text.empty()) {
        return;
    }
    MarkSet const marks = current_marks();
    if (in_link() || in_code_block()) {
        return add_inline(Node::text(text, marks));
    }
    // Searching the gathered text, not each event, finds addresses that md4c split over several
    // events.
    for (Piece const& piece : find_addresses(text)) {
        MarkSet piece_marks = marks;
        if (piece.href && document::is_allowed_link_uri(*piece.href)) {
            piece_marks = marks.with(Mark::link(document::Link::create(*piece.href)));
        }
        add_inline(Node::text(piece.text, piece_marks));
    }
}

void Reader::start_textblock(NodeKind kind)
{
    close_textblock();
    textblock_ = Open{std::move(kind), {}};
}

void Reader::start_container(NodeKind kind) { containers_.push_back(Open{std::move(kind), {}}); }

void Reader::end_container()
{
    // The open textblock belongs inside this container, so it closes first. The container then
    // leaves the stack before push_block runs, which puts it into its parent and not into itself.
    close_textblock();
    if (containers_.empty()) {
        return;
    }
    Open open = std::move(containers_.back());
    containers_.pop_back();
    push_block(close(std::move(open)));
}

void Reader::pop_mark()
{
    if (!marks_.empty()) {
        marks_.pop_back();
    }
}

void Reader::code_span(std::string_view code)
{
    if (!code.empty()) {
        add_inline(Node::text(code, current_marks().with(Mark::code())));
    }
}

void Reader::raw(std::string_view html) { add_inline(Node::text(html, current_marks())); }

void Reader::hard_break() { add_inline(Node::element_node(NodeKind::hard_break(), {}, current_marks())); }

void Reader::thematic_break()
{
    close_textblock();
    push_block(Node::element_node(NodeKind::horizontal_rule(), {}));
}

std::vector<Node> Reader::finish()
{
    flush_text();
    close_textblock();
    while (!containers_.empty()) {
        end_container();
    }
    // The caret ends in the last textblock, so the blocks must end in one.
    bool ends_in_textblock = false;
    // Follows the last child down to see what the text ends in. A list ending in a paragraph
    // passes; a closing thematic break, or no blocks at all, gets an empty paragraph.
    if (!blocks_.empty()) {
        Node node = blocks_.back();
        while (!node->is_textblock() && node->children().count() > 0 && !node->is(Type::HorizontalRule)) {
            node = node->children().back();
        }
        ends_in_textblock = node->is_textblock();
    }
    if (!ends_in_textblock) {
        blocks_.push_back(Node::empty_paragraph());
    }
    return std::move(blocks_);
}

std::vector<Node> read(std::string_view text)
{
    Parse parse;
    MD_PARSER parser{};
    parser.abi_version = 0;
    // Strikethrough is the one extension turned on. md4c's own autolink extensions stay off, so
    // bare addresses are left to find_addresses.
    parser.flags = MD_FLAG_STRIKETHROUGH;
    parser.enter_block = enter_block;
    parser.leave_block = leave_block;
    parser.enter_span = enter_span;
    parser.leave_span = leave_span;
    parser.text = on_text;
    editor::markdown::parse(text, parser, &parse);
    return parse.reader.finish();
}

}  // namespace editor::markdown
