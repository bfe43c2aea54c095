// What a paste does to the page.

#include "editor/paste/edit.h"

#include <algorithm>

#include "document/mark.h"
#include "editor/commands/block_range.h"
#include "editor/commands/clipboard.h"
#include "editor/commands/text.h"
#include "editor/markdown/reader.h"
#include "editor/paste/rules.h"
#include "links/links.h"
#include "util/log.h"

namespace editor::paste {

namespace {

using document::Mark;
using document::MarkKind;
using document::MarkSet;
using document::Node;
using document::Position;
using document::ReplaceError;
using Type = document::NodeKind::Type;

// The linking, slice and plain paths all build their edit here, so they share one history kind and
// differ only in the selection left behind. A caret is passed as the same position twice.
commands::Edit other(document::Transaction t, Position anchor, Position head)
{
    return commands::Edit{std::move(t), std::nullopt, anchor, head, commands::HistoryKind::Standalone};
}

// The one address a candidate is, whole; none when it is anything more or less.
std::optional<std::string> lone_address(std::string const& candidate)
{
    std::vector<links::Span> const spans = links::tokenize(candidate);
    // The length comparison rejects an address with anything around it, even a single space, so
    // that such text is pasted as text and does not turn the selection into a link.
    if (spans.size() != 1 || (spans[0].kind != links::Kind::Url && spans[0].kind != links::Kind::Email) ||
        spans[0].text.size() != candidate.size()) {
        return std::nullopt;
    }
    return spans[0].href();
}

// Links every inline node the selection reaches into (code excepted) to `href`; a link a node
// had keeps its target, rel and class. None when no node took the link.
[[nodiscard]] std::expected<std::optional<commands::Edit>, ReplaceError> link_selection(document::Document const& doc, Position anchor,
                                                                          Position head, std::string const& href)
{
    Position const from = std::min(anchor, head);
    Position const to = std::max(anchor, head);
    std::vector<commands::block_range::Touched> touched;
    commands::block_range::collect_touched(doc.root(), 0, from, to, touched);
    document::Transaction t(doc);
    for (auto const& block : touched) {
        if (block.node->is(Type::CodeBlock)) {
            continue;
        }
        // Content starts one position after the block's own, past its opening. These offsets come
        // from the original document and stay valid through the loop because restyling changes
        // marks, not sizes.
        Position offset = block.pos + 1;
        for (Node const& child : block.node->children()) {
            Position const start = offset;
            Position const end = offset + child->size();
            offset = end;
            // A node that merely touches the selection is left out. For a selection 5..9, a node
            // at 2..5 is skipped, one at 5..8 is linked whole, and one at 8..12 is linked over
            // 8..9.
            if (end <= from || start >= to || child->marks().find(MarkKind::Code)) {
                continue;
            }
            document::Link link = document::Link::create(href);
            if (Mark const* old = child->marks().find(MarkKind::Link)) {
                document::Link const& kept = *old->as_link();
                link = document::Link{href, kept.target, kept.rel, kept.class_name};
            }
            Mark const mark = Mark::link(std::move(link));
            // Built against the transaction's current document, so that it includes the links set
            // by earlier steps.
            auto step = document::Step::restyle(t.doc(), std::max(start, from), std::min(end, to),
                                                [&](MarkSet const& marks) { return marks.with(mark); });
            if (!step) {
                return std::unexpected(ReplaceError::of(step.error()));
            }
            if (auto done = t.step(std::move(*step)); !done) {
                return std::unexpected(done.error());
            }
        }
    }
    // Having no steps is not an error: edit() then goes on to an ordinary paste over the
    // selection.
    if (t.steps().empty()) {
        return std::nullopt;
    }
    return other(std::move(t), anchor, head);
}

// The marks pasted text takes: those of the text before the selection, without its size and
// face, which come from the typed marks instead.
MarkSet pasted_marks(document::Document const& doc, Position from, MarkSet const& typed)
{
    MarkSet marks;
    if (auto at = document::position::resolve(doc, from); at && at->parent()->is_textblock()) {
        auto const& children = at->parent()->children();
        if (children.count() > 0) {
            std::size_t index = at->index(at->depth());
            // Between two nodes the index names the one after, so it steps back to the one before.
            // At the start of a block there is none before, and the first node's marks are used,
            // even if that node is about to be replaced. An empty block gives no marks beyond the
            // typed style.
            if (!at->inside_text()) {
                index = index > 0 ? index - 1 : 0;
            }
            marks = children[std::min(index, children.count() - 1)]->marks().without(MarkKind::TextStyle);
        }
    }
    if (Mark const* style = typed.find(MarkKind::TextStyle)) {
        marks = marks.with(*style);
    }
    return marks;
}

// Turns both CR LF and a lone CR into one LF, so later code splits on a single character. The
// result is never longer than the input, so one reservation is enough.
std::string normalised(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The lines are views into `text`, which must outlive them. There is always at least one, and a
// line of spaces does not count as blank. A text "a", blank, "b" gives two lines; a leading or
// trailing line break gives an empty first or last line.
std::vector<std::string_view> kept_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t const end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // Blank lines between paragraphs do not become empty paragraphs; the first and last lines stay
    // so that the paste joins the text on both sides.
    std::vector<std::string_view> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 || i + 1 == lines.size() || !lines[i].empty()) {
            kept.push_back(lines[i]);
        }
    }
    return kept;
}

}  // namespace

std::expected<commands::Edit, ReplaceError> plain(document::Document const& doc, Position anchor, Position head,
                                                  MarkSet const& typed, std::string_view raw, bool run_rules)
{
    std::string const text = normalised(raw);
    Position const from = std::min(anchor, head);
    MarkSet const marks = pasted_marks(doc, from, typed);
    // Content removed here lies after `from`, which therefore still marks the place to insert at.
    auto deleted = commands::delete_selection(doc, anchor, head);
    if (!deleted) {
        return std::unexpected(deleted.error());
    }
    document::Transaction t = std::move(*deleted);
    // An empty paste still removes the selection.
    if (text.empty()) {
        return other(std::move(t), from, from);
    }
    auto at = document::position::resolve(t.doc(), from);
    if (!at) {
        return std::unexpected(ReplaceError::of(at.error()));
    }
    Position caret = from;
    // A code block takes the text as one unmarked node with all its line breaks and blank lines,
    // and no rules run on it.
    if (at->parent()->is(Type::CodeBlock)) {
        Node const node = Node::text_node(text);
        caret = from + node->size();
        if (auto done = t.step(document::Step::replace(from, from, document::Slice({node}, 0, 0))); !done) {
            return std::unexpected(done.error());
        }
        return other(std::move(t), caret, caret);
    }
    std::vector<std::string_view> const lines = kept_lines(text);
    if (lines.size() >= 2) {
        std::vector<Node> paragraphs;
        std::size_t size = 0;
        for (std::string_view line : lines) {
            std::vector<Node> content;
            // An empty line yields no text node, which leaves its paragraph empty.
            if (auto node = Node::text(line, marks)) {
                content.push_back(std::move(*node));
            }
            paragraphs.push_back(Node::element_node(document::NodeKind::paragraph(), std::move(content)));
            size += paragraphs.back()->size();
        }
        // The slice is open by one level at both ends, so the first line continues the text before
        // the caret and the last line joins the text after it.
        if (auto done = t.step(document::Step::replace(from, from, document::Slice(std::move(paragraphs), 1, 1))); !done) {
            return std::unexpected(done.error());
        }
        // The sum counts each paragraph's opening and closing, but the open slice leaves out the
        // first opening and the last closing. Pasting "ab" and "cd" at 10 gives 4 + 4 - 2 = 6, so
        // the caret lands at 16, right after "cd".
        caret = from + size - 2;
    } else {
        // This line cannot be empty: a text with a line break keeps at least its first and last
        // line, so a single line is the whole non-empty text.
        Node const node = Node::text_node(lines.front(), marks);
        if (auto done = t.step(document::Step::replace(from, from, document::Slice({node}, 0, 0))); !done) {
            return std::unexpected(done.error());
        }
        caret = from + node->size();
    }
    commands::Edit edit = other(std::move(t), caret, caret);
    if (run_rules) {
        if (auto ruled = rules::apply(edit, from); !ruled) {
            return std::unexpected(ruled.error());
        }
    }
    return edit;
}

// Tries the readings in order: an address that links the selection, the copied slice, Markdown,
// then plain text. Each attempt starts again from `doc`, so one that fails partway leaves no trace
// in the next.
std::expected<commands::Edit, ReplaceError> edit(document::Document const& doc, Position anchor, Position head,
                                                 MarkSet const& typed, Clipboard const& clipboard, bool with_slice)
{
    if (anchor != head) {
        std::string candidate;
        if (clipboard.slice) {
            auto const& content = clipboard.slice->content();
            slice_text::collect({content.begin(), content.end()}, candidate);
        } else if (clipboard.text) {
            // Dropping line breaks lets an address wrapped over several lines still count as one.
            // Spaces stay and make it fail.
            std::ranges::copy_if(*clipboard.text, std::back_inserter(candidate), [](char c) { return c != '\n' && c != '\r'; });
        }
        // The address gets the same scheme check every other way of making a link makes.
        if (auto href = lone_address(candidate); href && document::is_allowed_link_uri(*href)) {
            auto linked = link_selection(doc, anchor, head, *href);
            if (!linked) {
                return std::unexpected(linked.error());
            }
            // Without a link, as when the selection covers nothing but code, the address is pasted
            // like other content.
            if (*linked) {
                return std::move(**linked);
            }
        }
    }
    std::string_view const text = clipboard.text ? std::string_view(*clipboard.text) : std::string_view();
    if (with_slice && clipboard.slice) {
        auto deleted = commands::delete_selection(doc, anchor, head);
        if (!deleted) {
            util::log::warn("editor::paste", "the copied content does not fit here: {}", deleted.error());
        } else {
            Position const from = std::min(anchor, head);
            // Works on the same transaction as the deletion, so both land in one edit or neither
            // does. An empty result is not logged and also falls through to the text.
            auto inserted = commands::clipboard::insert_slice(*deleted, from, *clipboard.slice);
            if (!inserted) {
                util::log::warn("editor::paste", "the copied content does not fit here: {}", inserted.error());
            } else if (*inserted) {
                return other(std::move(*deleted), **inserted, **inserted);
            }
        }
    }
    // A clipboard that carries a slice is not read as Markdown, even when `with_slice` is false
    // and its text is pasted.
    if (!clipboard.slice && markdown::looks_like(text)) {
        std::vector<Node> const blocks = markdown::read(text);
        auto placed = commands::clipboard::paste_blocks(doc, anchor, head, blocks);
        if (!placed) {
            util::log::warn("editor::paste", "the pasted Markdown does not fit here: {}", placed.error());
        } else if (*placed) {
            return std::move(**placed);
        }
        // Markdown is read as Markdown: its literal delimiters were left so on purpose.
        return plain(doc, anchor, head, typed, text, false);
    }
    // The rules run only on text that came without a slice.
    return plain(doc, anchor, head, typed, text, !clipboard.slice);
}

}  // namespace editor::paste
