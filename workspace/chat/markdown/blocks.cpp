// Reading an answer's Markdown into the blocks the answer view draws.

#include "workspace/chat/markdown/blocks.h"

#include <algorithm>

#include "util/overloaded.h"
#include "util/utf8.h"
#include "workspace/chat/markdown/events.h"
#include "workspace/chat/markdown/passages.h"

namespace workspace::chat::markdown::blocks {

namespace {

using events::Element;
using events::Event;
using events::Kind;

// An inline element still open while its content is read: where it opened, and the span it
// becomes or none for a picture.
struct Opened {
    // Byte offset into the content's text at the moment the element opened.
    std::size_t start = 0;
    std::optional<Span> span;
};

bool is_start(Event const& e, Element element) { return e.kind == Kind::Start && e.element == element; }

bool is_inline_element(Element element)
{
    // Both starts and ends of these are treated as inline; the end of any other element closes the
    // block or container being read.
    return element == Element::Emphasis || element == Element::Strong || element == Element::Strike ||
           element == Element::Link || element == Element::Image;
}

// The events that make up inline content, and so also an implicit paragraph where a tight list
// item holds its text without one.
bool is_inline(Event const& e)
{
    // Raw inline HTML belongs here although it adds no text later: it must not break an implicit
    // paragraph in two.
    switch (e.kind) {
    case Kind::Text:
    case Kind::InlineCode:
    case Kind::InlineHtml:
    case Kind::SoftBreak:
    case Kind::HardBreak:
    case Kind::TaskMarker:
        return true;
    case Kind::Start:
    case Kind::End:
        return is_inline_element(e.element);
    default:
        return false;
    }
}

}  // namespace

// Each repair copies the text only when it changes something.
std::optional<std::string> streaming_repairs(std::string_view text)
{
    std::optional<std::string> copy;
    // Views the newest version of the text. Call it again after each repair, since an earlier view
    // may refer to a string that was replaced.
    auto current = [&] { return copy ? std::string_view(*copy) : text; };
    // Only a carriage return directly before a line feed is dropped: "a\r\nb\rc" becomes
    // "a\nb\rc".
    if (text.find("\r\n") != std::string_view::npos) {
        std::string lf;
        lf.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
                lf += text[i];
            }
        }
        copy = std::move(lf);
    }
    std::size_t fences = 0;
    // Steps three characters past each hit, so a run of four backticks counts once and a run of
    // six counts twice.
    for (std::size_t at = current().find("```"); at != std::string_view::npos; at = current().find("```", at + 3)) {
        ++fences;
    }
    // An odd count means a fence is still open. "```js\nx" has one, so a closing fence is added,
    // with a line break before it to give it a line of its own.
    if (fences % 2 == 1) {
        copy = std::string(current()) + "\n```\n";
    }
    // Markers are counted after the fence repair, so an added end marker lands behind the closing
    // fence and not inside the code.
    std::size_t starts = 0;
    std::size_t ends = 0;
    for (passages::Marker marker : passages::markers(current())) {
        ++(marker == passages::Marker::Start ? starts : ends);
    }
    // One end marker is enough however many starts are unmatched, because the reader keeps at most
    // one passage open.
    if (starts > ends) {
        copy = std::string(current()) + std::string(passages::end_marker);
    }
    // No value means nothing needed repair and the caller can read its own text.
    return copy;
}

namespace {

// Turns the flat event stream into nested blocks by recursive descent. One parser is the shared
// cursor, so the methods depend on each other's position: a method entered after a start event
// reads through the matching end event and leaves the next sibling for its caller. Taking one
// event too many or too few would make an enclosing container close early or swallow what follows
// it.
class Reader {
public:
    explicit Reader(std::string_view text) : parser_(events::parse(text)) {}

    // Blocks go into the passage a start marker opened until its end marker closes it; markers
    // count only in HTML blocks at the top, so passages never nest through markers.
    std::vector<Block> read_answer()
    {
        std::vector<Block> answer;
        // Set while a marker passage is open; blocks read meanwhile go here and not into the
        // answer.
        std::optional<std::vector<Block>> passage;
        while (Event const* e = parser_.next()) {
            if (is_start(*e, Element::Html)) {
                // HTML is read only for its markers and gives no block itself. The first marker in
                // it decides what happens.
                std::vector<passages::Marker> const found = passages::markers(read_html());
                if (found.empty()) {
                    continue;
                }
                if (found.front() == passages::Marker::Start) {
                    // A second start while a passage is open is ignored, so the blocks gathered so
                    // far are kept.
                    if (!passage) {
                        passage.emplace();
                    }
                } else if (passage) {
                    answer.push_back(Block{block::Passage{std::move(*passage)}});
                    passage.reset();
                }
                continue;
            }
            if (auto read = read_block(*e, true)) {
                (passage ? *passage : answer).push_back(std::move(*read));
            }
        }
        // A passage whose end marker did not come is still added, or its blocks would be lost.
        if (passage) {
            answer.push_back(Block{block::Passage{std::move(*passage)}});
        }
        return answer;
    }

private:
    // Gives no value for what is not drawn. The top_level flag matters only for code, and
    // containers pass false for what they hold.
    std::optional<Block> read_block(Event const& e, bool top_level)
    {
        if (e.kind == Kind::Rule) {
            return Block{block::Rule{}};
        }
        // Must come before the test for a start event, because inline starts such as emphasis
        // would otherwise fall to the default case and be skipped with their text.
        if (is_inline(e)) {
            return implicit_paragraph(e);
        }
        if (e.kind != Kind::Start) {
            return std::nullopt;
        }
        switch (e.element) {
        case Element::Paragraph:
            return Block{block::Paragraph{read_inline()}};
        case Element::Heading:
            // A heading event without a number is read as level 1.
            return Block{block::Heading{read_inline(), static_cast<std::uint8_t>(e.number.value_or(1))}};
        case Element::Quote:
            return Block{block::Quote{read_container()}};
        case Element::List:
            return read_list(e);
        case Element::Table:
            return read_table();
        case Element::Code:
            return read_code(e, top_level);
        case Element::Html:
            // Still has to be read to its end, or its closing event would end the container around
            // it. Markers in nested HTML have no effect.
            read_html();
            return std::nullopt;
        default:
            skip_element();
            return std::nullopt;
        }
    }

    Block implicit_paragraph(Event const& first)
    {
        Inline content;
        std::vector<Opened> open;
        add_inline(content, open, first);
        // Peeks before taking, so the first event that is not inline stays for the caller. In a
        // tight item that event may be the item's own end, which the container must see to stop.
        while (parser_.peek() && is_inline(*parser_.peek())) {
            add_inline(content, open, *parser_.next());
        }
        return Block{block::Paragraph{std::move(content)}};
    }

    std::vector<Block> read_container()
    {
        std::vector<Block> blocks;
        while (Event const* e = parser_.next()) {
            // Nested blocks consume their own ends, so a block end seen here belongs to this
            // container.
            if (e->kind == Kind::End && !is_inline_element(e->element)) {
                break;
            }
            if (auto read = read_block(*e, false)) {
                blocks.push_back(std::move(*read));
            }
        }
        return blocks;
    }

    Block read_list(Event const& start)
    {
        block::List list{start.number, {}};
        while (Event const* e = parser_.next()) {
            // Each item's end is consumed with its contents, so what comes here is another item or
            // the end of the list.
            if (!is_start(*e, Element::Item)) {
                break;
            }
            list.items.push_back(read_container());
        }
        return Block{std::move(list)};
    }

    Block read_table()
    {
        block::Table table;
        while (Event const* e = parser_.next()) {
            if (is_start(*e, Element::TableHead)) {
                table.header = read_cells();
            } else if (is_start(*e, Element::TableRow)) {
                table.rows.push_back(read_cells());
            } else {
                // The head and rows take their own ends, so this event is normally the end of the
                // table.
                break;
            }
        }
        return Block{std::move(table)};
    }

    std::vector<Inline> read_cells()
    {
        std::vector<Inline> cells;
        while (parser_.peek() && is_start(*parser_.peek(), Element::TableCell)) {
            parser_.next();
            cells.push_back(read_inline());
        }
        // Takes the end of the row, which the loop above only peeked at. Left in place, it would
        // stop the table after its first row.
        parser_.next();
        return cells;
    }

    // A fence in a passage language is a passage only at the top: in a quote or a list item it
    // shows as the code it is written as.
    Block read_code(Event const& start, bool top_level)
    {
        std::string text;
        while (Event const* e = parser_.next()) {
            if (e->kind == Kind::End) {
                break;
            }
            if (e->kind == Kind::Text) {
                text += e->text;
            }
        }
        // Both the start event's flag and a passage language are needed; otherwise the text stays
        // code.
        if (top_level && start.flag && passages::is_passage_language(start.text)) {
            return Block{block::Passage{passage_paragraphs(text)}};
        }
        // Drops the line breaks before the closing fence, so "x\n\n" is shown as "x"; leading ones
        // are kept.
        while (text.ends_with('\n')) {
            text.pop_back();
        }
        return Block{block::Code{std::move(text)}};
    }

    std::string read_html()
    {
        std::string html;
        while (Event const* e = parser_.next()) {
            if (e->kind == Kind::End) {
                break;
            }
            if (e->kind == Kind::HtmlText) {
                html += e->text;
            }
        }
        return html;
    }

    Inline read_inline()
    {
        Inline content;
        std::vector<Opened> open;
        while (Event const* e = parser_.next()) {
            // Ends of inline elements go on to close their spans; only a block's end finishes the
            // content.
            if (e->kind == Kind::End && !is_inline_element(e->element)) {
                break;
            }
            add_inline(content, open, *e);
        }
        return content;
    }

    void skip_element()
    {
        // Starts at one for the start event already taken. Inline elements count too: a start, an
        // end and an end take the depth 1, 2, 1, 0. Running out of events also stops it.
        std::size_t depth = 1;
        while (depth > 0) {
            Event const* e = parser_.next();
            if (!e) {
                return;
            }
            if (e->kind == Kind::Start) {
                ++depth;
            } else if (e->kind == Kind::End) {
                --depth;
            }
        }
    }

    // An image's description goes to its alt text, so the spans opened inside it stay empty.
    static void add_inline(Inline& content, std::vector<Opened>& open, Event const& e)
    {
        // Looks through the whole stack, since emphasis inside a picture's description lies above
        // the picture's entry.
        bool const in_picture = std::ranges::any_of(open, [](Opened const& o) { return !o.span; });
        switch (e.kind) {
        case Kind::Text:
            (in_picture ? content.pictures.back().alt : content.text) += e.text;
            return;
        case Kind::InlineCode:
            if (!in_picture) {
                // Code arrives as one event, so its span is added at once: after "run ", the code
                // "ls" covers bytes 4 to 6.
                std::size_t const start = content.text.size();
                content.text += e.text;
                content.spans.push_back({Range{start, content.text.size()}, Span{Span::Kind::Code, {}}});
            }
            return;
        case Kind::SoftBreak:
            content.text += ' ';
            return;
        case Kind::HardBreak:
            content.text += '\n';
            return;
        case Kind::TaskMarker:
            content.checked = e.flag;
            return;
        case Kind::Start:
            open_span(content, open, e);
            return;
        case Kind::End:
            // Closes the latest open element without comparing kinds, relying on starts and ends
            // being nested. An end with nothing open is ignored, as there would be no entry to
            // take.
            if (is_inline_element(e.element) && !open.empty()) {
                Opened const top = std::move(open.back());
                open.pop_back();
                if (top.span) {
                    // Spans are added as they close, so an inner one comes before the one around
                    // it. Strong "bc" after "a " covers bytes 2 to 4.
                    content.spans.push_back({Range{top.start, content.text.size()}, *top.span});
                }
            }
            return;
        default:
            return;
        }
    }

    static void open_span(Inline& content, std::vector<Opened>& open, Event const& e)
    {
        std::size_t const at = content.text.size();
        switch (e.element) {
        case Element::Emphasis:
            open.push_back({at, Span{Span::Kind::Emphasis, {}}});
            break;
        case Element::Strong:
            open.push_back({at, Span{Span::Kind::Strong, {}}});
            break;
        case Element::Strike:
            open.push_back({at, Span{Span::Kind::Strike, {}}});
            break;
        case Element::Link:
            open.push_back({at, Span{Span::Kind::Link, util::SharedString(e.text)}});
            break;
        case Element::Image:
            // The missing span marks a picture. Its entry is pushed together with the picture, so
            // text that follows has an alt text to go to.
            open.push_back({at, std::nullopt});
            content.pictures.push_back(Picture{util::SharedString(e.text), {}});
            break;
        default:
            break;
        }
    }

    // A fenced passage is prose, not Markdown: its paragraphs are split at blank lines and kept
    // as written.
    static std::vector<Block> passage_paragraphs(std::string_view text)
    {
        std::vector<Block> paragraphs;
        std::size_t from = 0;
        // After the last piece, from is two past the size, which ends the loop. "a\n\nb" has size
        // 4: it gives "a", then "b" from 3, then stops at 6.
        while (from <= text.size()) {
            std::size_t end = text.find("\n\n", from);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            // Trimming also removes what is left of longer gaps: with three line breaks, the
            // second piece starts with one of them.
            std::string_view const piece = util::utf8::trim_white_space(text.substr(from, end - from));
            if (!piece.empty()) {
                paragraphs.push_back(Block{block::Paragraph{Inline{std::string(piece), {}, {}, {}}}});
            }
            from = end + 2;
        }
        // A blank passage still gets one empty paragraph, so the passage has a block to draw.
        if (paragraphs.empty()) {
            paragraphs.push_back(Block{block::Paragraph{Inline{std::string(util::utf8::trim_white_space(text)), {}, {}, {}}}});
        }
        return paragraphs;
    }

    events::Parser parser_;
};

std::string joined_lines(std::vector<std::string> const& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += i == 0 ? "" : "\n";
        out += lines[i];
    }
    return out;
}

// Cells are parted by tabs and rows by line breaks, and an empty cell keeps its tab so that
// columns stay aligned.
std::string cells_text(std::vector<Inline> const& cells)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += i == 0 ? "" : "\t";
        out += cells[i].text;
    }
    return out;
}

// Gives the plain text of a block, calling join for nested ones, which calls back here. Link
// targets and picture descriptions are left out. A new block type needs its own arm or the visit
// does not compile.
std::string block_text(Block const& block)
{
    return std::visit(util::Overloaded{
                          [](block::Paragraph const& p) { return p.content.text; },
                          [](block::Heading const& h) { return h.content.text; },
                          [](block::List const& l) {
                              std::vector<std::string> items;
                              for (auto const& item : l.items) {
                                  items.push_back(join(item, "\n"));
                              }
                              return joined_lines(items);
                          },
                          [](block::Quote const& q) { return join(q.blocks, "\n"); },
                          [](block::Passage const& p) { return join(p.blocks, "\n"); },
                          [](block::Code const& c) { return c.text; },
                          [](block::Table const& t) {
                              std::vector<std::string> lines{cells_text(t.header)};
                              for (auto const& row : t.rows) {
                                  lines.push_back(cells_text(row));
                              }
                              return joined_lines(lines);
                          },
                          [](block::Rule const&) { return std::string(); },
                      },
                      block.value);
}

}  // namespace

std::vector<Block> read(std::string_view text, bool streaming)
{
    // The repaired text is held in a local so that it outlives the reader. A finished answer is
    // read as it stands.
    std::optional<std::string> const repair = streaming ? streaming_repairs(text) : std::nullopt;
    return Reader(repair ? std::string_view(*repair) : text).read_answer();
}

std::string join(std::vector<Block> const& blocks, std::string_view separator)
{
    std::string out;
    bool first = true;
    for (Block const& block : blocks) {
        std::string const text = block_text(block);
        std::string_view const trimmed = util::utf8::trim_white_space(text);
        // Skips rules and blank blocks before the separator is added: "a", a rule and "b" joined
        // by a line break give "a\nb", with no empty line between.
        if (trimmed.empty()) {
            continue;
        }
        if (!first) {
            out += separator;
        }
        out += trimmed;
        first = false;
    }
    return out;
}

}  // namespace workspace::chat::markdown::blocks
