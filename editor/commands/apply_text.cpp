// Replacing a stretch of the page with plain text from elsewhere, as if typed there.

#include "editor/commands/apply_text.h"

#include "document/node.h"
#include "document/step.h"
#include "document/text.h"
#include "document/utf16.h"
#include "editor/commands/clipboard.h"
#include "editor/commands/text.h"
#include "util/try.h"
#include "util/utf8.h"

namespace editor::commands {

using document::MarkSet;
using document::Node;
using document::NodeKind;
using document::Position;
using document::ReplaceError;

namespace {

// Splits at every occurrence of `separator`, keeping empty pieces.
std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    // The pieces are views into `text`, which must outlive them. The separator must not be empty,
    // or `start` would never advance. Empty text gives one empty piece, and "a\n\n\nb" split at
    // "\n\n" gives "a" and "\nb".
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        std::size_t const at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return pieces;
        }
        start = at + separator.size();
    }
}

bool is_space(char32_t c) { return util::utf8::is_white_space(c); }

char32_t first_char(std::string_view s)
{
    std::size_t i = 0;
    return document::utf16::decode(s, i);
}

// Steps back over continuation bytes to the first byte of the last character and decodes there.
// The text must not be empty, since `i` would wrap below zero; callers test for that first.
char32_t last_char(std::string_view s)
{
    std::size_t i = s.size();
    do {
        --i;
    } while (i > 0 && !util::utf8::is_boundary(static_cast<unsigned char>(s[i])));
    return document::utf16::decode(s, i);
}

// The byte offsets where the text's leading whitespace ends and its trailing whitespace starts.
struct Edges {
    // Both offsets equal the text's size when nothing in it is visible, which is how callers
    // recognise blank text.
    std::size_t lead_end;
    std::size_t trail_start;
};

// One pass over whole characters, so neither offset falls inside one. "  ab " gives 2 and 4.
Edges edges(std::string_view text)
{
    std::size_t lead_end = 0;
    std::size_t last_visible_end = 0;
    bool seen_visible = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t const start = i;
        char32_t const c = document::utf16::decode(text, i);
        if (!is_space(c)) {
            if (!seen_visible) {
                lead_end = start;
            }
            seen_visible = true;
            // Decoding has already moved `i` past the character, so this is its end, not its
            // start.
            last_visible_end = i;
        }
    }
    if (!seen_visible) {
        return {text.size(), text.size()};
    }
    return {lead_end, last_visible_end};
}

// Drops blank lines at the two ends of a fix: up to the last line feed of its leading whitespace
// and from the first line feed of its trailing whitespace.
std::string prepared(std::string_view text)
{
    // Indentation on the first visible line and spaces after the last one survive: "\n\n  Hi \n"
    // has edges 4 and 6, is cut to bytes 2 up to 7 and gives "  Hi ". Blank text gives an empty
    // string.
    Edges const e = edges(text);
    if (e.lead_end == text.size()) {
        return {};
    }
    std::string_view lead = text.substr(0, e.lead_end);
    std::size_t start = 0;
    if (std::size_t const feed = lead.rfind('\n'); feed != std::string_view::npos) {
        start = feed + 1;
    }
    std::string_view trail = text.substr(e.trail_start);
    std::size_t end = text.size();
    if (std::size_t const feed = trail.find('\n'); feed != std::string_view::npos) {
        end = e.trail_start + feed;
    }
    return std::string(text.substr(start, end - start));
}

// One paragraph of text and hard breaks built from `lines`. With `break_empty` every line feed
// gives a hard break; otherwise only one between two non-empty lines.
[[nodiscard]] std::expected<Node, ReplaceError> paragraph_of(std::string_view piece, MarkSet const& marks, bool every_feed)
{
    std::vector<Node> children;
    std::vector<std::string_view> const lines = split(piece, "\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Without `every_feed`, a stray feed at the edge of a piece adds no break: "\nb" becomes
        // just "b", where `every_feed` would put a hard break before it.
        bool const wants_break = every_feed ? i > 0 : i > 0 && !lines[i].empty() && !lines[i - 1].empty();
        if (wants_break) {
            children.push_back(Node::element_node(NodeKind::hard_break(), {}));
        }
        // Empty lines add no text node, so a piece of nothing but feeds can yield a paragraph
        // without children; `paragraphs` relies on that to drop it.
        if (!lines[i].empty()) {
            children.push_back(Node::text_node(lines[i], marks));
        }
    }
    auto node = Node::element(NodeKind::paragraph(), std::move(children));
    if (!node) {
        return std::unexpected(ReplaceError::of(node.error()));
    }
    return std::move(*node);
}

Edit standalone(Edit edit)
{
    edit.history_kind = HistoryKind::Standalone;
    return edit;
}

// A failed read and an empty one both become none, so a result can go straight to first_char or
// last_char.
std::optional<std::string> text_at(document::Document const& doc, Position from, Position to)
{
    auto text = document::text::text_between(doc, from, to, "\n\n", "\uFFFC");
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return *text;
}

}  // namespace

namespace apply_text {

// Callers compare against this text and look for line feeds in it to choose between an inline edit
// and one made of paragraphs.
std::expected<std::string, document::PositionError> current_text(document::Document const& doc, Position from,
                                                                 Position to)
{
    return document::text::text_between(doc, from, to, "\n\n", "\uFFFC");
}

// Has three outcomes: an error, an empty optional when the page already reads as wanted, or the
// edit. Spaces at the ends of the range are kept where the fix lacks them, so that neighbouring
// words do not run together.
std::expected<std::optional<Edit>, ReplaceError> apply_text(document::Document const& doc, Position from, Position to,
                                                            std::string_view text)
{
    auto current = current_text(doc, from, to);
    if (!current) {
        return std::unexpected(ReplaceError::of(current.error()));
    }
    std::string const fix = prepared(text);
    // The bounds tests keep the one-position probes on either side inside the document. With no
    // readable neighbour, no space is restored on that side.
    std::optional<std::string> const before = from > 0 ? text_at(doc, from - 1, from) : std::nullopt;
    std::optional<std::string> const after = to + 1 <= doc.content_size() ? text_at(doc, to, to + 1) : std::nullopt;
    bool const visible_before = before && !is_space(last_char(*before));
    bool const visible_after = after && !is_space(first_char(*after));

    std::string result;
    // If the range " cat" follows "see" and the fix is "dog", the result is " dog", giving "see
    // dog" rather than "seedog". The test below does the same at the other end.
    if (!current->empty() && is_space(first_char(*current)) && (fix.empty() || !is_space(first_char(fix))) &&
        visible_before) {
        result += ' ';
    }
    result += fix;
    if (!current->empty() && is_space(last_char(*current)) && (fix.empty() || !is_space(last_char(fix))) &&
        visible_after) {
        result += ' ';
    }
    if (result == *current) {
        return std::optional<Edit>();
    }
    if (result.empty()) {
        // A fix that removes the text (a check asking to drop a word) deletes the range; one of
        // the two spaces around it goes too, so no double space is left behind.
        if (current->empty()) {
            return std::optional<Edit>();
        }
        // Dropping "big" at 3 to 6 from "a big dog" deletes 3 to 7 and leaves "a dog". The
        // following space is taken only when a space also stands before the range.
        bool const spaced = before && is_space(last_char(*before)) && after && *after == " ";
        auto deleted = delete_range(doc, from, spaced ? to + 1 : to);
        ORLITH_TRY(deleted);
        return std::optional<Edit>(standalone(std::move(*deleted)));
    }
    // The range holds a line feed, so the result is rebuilt as paragraphs, one for each piece
    // between double feeds.
    if (current->find('\n') != std::string::npos) {
        std::vector<Node> blocks;
        for (std::string_view const piece : split(result, "\n\n")) {
            auto paragraph = paragraph_of(piece, {}, false);
            ORLITH_TRY(paragraph);
            blocks.push_back(std::move(*paragraph));
        }
        return clipboard::paste_blocks(doc, from, to, blocks);
    }
    auto inserted = insert_text(doc, from, to, result, {});
    ORLITH_TRY(inserted);
    return std::optional<Edit>(standalone(std::move(*inserted)));
}

// Takes the text as given: no trimming, no restored spaces and no test for unchanged text, so
// success always carries an edit.
std::expected<Edit, ReplaceError> apply_proposed_text(document::Document const& doc, Position from, Position to,
                                                      std::string_view text)
{
    if (text.find('\n') == std::string_view::npos) {
        auto inserted = insert_text(doc, from, to, text, {});
        ORLITH_TRY(inserted);
        return standalone(std::move(*inserted));
    }
    std::vector<Node> blocks;
    for (std::string_view const piece : split(text, "\n\n")) {
        auto paragraph = paragraph_of(piece, {}, true);
        ORLITH_TRY(paragraph);
        blocks.push_back(std::move(*paragraph));
    }
    // A single paragraph goes in as bare inline content. Several go in open by one level at both
    // ends, so the first and last join the text around the range: "a\n\nb" placed between "x" and
    // "y" gives "xa" and "by".
    document::Slice slice = blocks.size() == 1 ? document::Slice(blocks.front()->children().to_vector(), 0, 0)
                                               : document::Slice(std::move(blocks), 1, 1);
    document::Transaction transaction(doc);
    auto step = document::Step::replace(from, to, std::move(slice));
    // The step is passed without being moved, because it is still needed below to map the caret.
    if (auto applied = transaction.step(step); !applied) {
        return std::unexpected(applied.error());
    }
    Position const caret = step.map(to, true);
    return Edit{std::move(transaction), std::nullopt, caret, caret, HistoryKind::Standalone};
}

}  // namespace apply_text

namespace proposal {

// Returns at least one paragraph: blank text gives a single empty one. Whitespace around the whole
// text is trimmed, and single feeds between non-empty lines become hard breaks.
std::expected<std::vector<Node>, ReplaceError> paragraphs(std::string_view text, MarkSet const& marks)
{
    Edges const e = edges(text);
    std::string_view const trimmed = e.lead_end == text.size() ? std::string_view() : text.substr(e.lead_end, e.trail_start - e.lead_end);
    std::vector<std::string_view> pieces = split(trimmed, "\n\n");
    auto blank = [](std::string_view piece) { return edges(piece).lead_end == piece.size(); };
    while (pieces.size() > 1 && blank(pieces.front())) {
        pieces.erase(pieces.begin());
    }
    while (pieces.size() > 1 && blank(pieces.back())) {
        pieces.pop_back();
    }
    std::vector<Node> out;
    for (std::string_view const piece : pieces) {
        auto paragraph = paragraph_of(piece, marks, false);
        ORLITH_TRY(paragraph);
        // Extra blank lines leave empty pieces: "a\n\n\n\nb" splits into "a", "" and "b", and the
        // middle one is dropped here.
        if ((*paragraph)->child_count() > 0) {
            out.push_back(std::move(*paragraph));
        }
    }
    if (out.empty()) {
        out.push_back(Node::empty_paragraph());
    }
    return out;
}

// Looks for a TextStyle mark at up to three positions and returns the first found, alone; other
// marks there, such as bold, are not carried over. No match gives an empty set.
MarkSet text_style_around(document::Document const& doc, Position from, Position to)
{
    std::vector<Position> probes;
    if (from < to) {
        probes = {from, from + 1, to};
    } else {
        // An empty range has no inside to probe, so its neighbours are tried, clamped to the
        // document's two ends.
        probes = {from, from == 0 ? from : from - 1, std::min(from + 1, doc.content_size())};
    }
    for (Position const probe : probes) {
        auto resolved = document::position::resolve(doc, probe);
        if (!resolved) {
            continue;
        }
        std::vector<MarkSet> candidates{resolved->marks()};
        document::Level const& inner = resolved->levels().back();
        // At the end of the parent the index equals the child count and no child follows.
        if (inner.index < inner.node->child_count()) {
            candidates.push_back(inner.node->child(inner.index)->marks());
        }
        if (auto before = resolved->node_before()) {
            candidates.push_back((*before)->marks());
        }
        for (MarkSet const& marks : candidates) {
            if (document::Mark const* style = marks.find(document::MarkKind::TextStyle)) {
                return MarkSet().with(*style);
            }
        }
    }
    return {};
}

// Compares and inserts the text exactly, without the trimming and space handling of `apply_text`.
// An empty optional means the range already reads so.
std::expected<std::optional<Edit>, ReplaceError> replace_range(document::Document const& doc, Position from,
                                                               Position to, std::string_view text)
{
    auto current = apply_text::current_text(doc, from, to);
    if (!current) {
        return std::unexpected(ReplaceError::of(current.error()));
    }
    if (*current == text) {
        return std::optional<Edit>();
    }
    MarkSet const marks = text_style_around(doc, from, to);
    // A paragraph break on either side, old or new, needs the block path; otherwise the text goes
    // inline.
    if (current->find("\n\n") == std::string::npos && text.find("\n\n") == std::string_view::npos) {
        auto inserted = insert_text(doc, from, to, text, marks);
        ORLITH_TRY(inserted);
        return std::optional<Edit>(standalone(std::move(*inserted)));
    }
    auto blocks = paragraphs(text, marks);
    ORLITH_TRY(blocks);
    auto start = document::position::resolve(doc, from);
    auto end = document::position::resolve(doc, to);
    if (!start || !end) {
        return std::unexpected(ReplaceError::of(start ? end.error() : start.error()));
    }
    // Open by one inside a textblock, so the outer paragraphs merge with the text there; closed
    // between blocks, where they must go in whole.
    std::size_t const open_start = start->parent()->is_textblock() ? 1 : 0;
    std::size_t const open_end = end->parent()->is_textblock() ? 1 : 0;
    document::Transaction transaction(doc);
    // Deleting first leaves `from` valid for the insertion, since only content after it goes. An
    // empty range has nothing to delete.
    if (from < to) {
        auto deletion = document::Step::delete_range(doc, from, to);
        ORLITH_TRY(deletion);
        if (auto applied = transaction.step(std::move(*deletion)); !applied) {
            return std::unexpected(applied.error());
        }
    }
    auto inserted = transaction.step(document::Step::replace(from, from, document::Slice(std::move(*blocks), open_start, open_end)));
    ORLITH_TRY(inserted);
    // Maps through both steps: with a range of 3 to 6, the deletion carries 6 to 3 before the
    // insertion is applied.
    Position const caret = transaction.map(to, true);
    return std::optional<Edit>(Edit{std::move(transaction), std::nullopt, caret, caret, HistoryKind::Standalone});
}

std::expected<Edit, ReplaceError> insert_after_block(document::Document const& doc, Position at, std::string_view text)
{
    MarkSet const marks = text_style_around(doc, at, at);
    auto resolved = document::position::resolve(doc, at);
    if (!resolved) {
        return std::unexpected(ReplaceError::of(resolved.error()));
    }
    // At the root `at` already lies between blocks. Deeper, the place is just after the innermost
    // node around it, so no existing text is split.
    Position const where = resolved->depth() == 0 ? at : resolved->after(resolved->depth());
    auto blocks = paragraphs(text, marks);
    ORLITH_TRY(blocks);
    // The sizes must be added up before the blocks are moved into the slice below.
    std::size_t total = 0;
    for (Node const& block : *blocks) {
        total += block->size();
    }
    document::Transaction transaction(doc);
    if (auto applied = transaction.step(document::Step::replace(where, where, document::Slice(std::move(*blocks), 0, 0)));
        !applied) {
        return std::unexpected(applied.error());
    }
    // One back from the end of the insertion is the end of the last paragraph's text: "abc"
    // inserted at 7 has size 5, so the caret lands at 11. `paragraphs` never returns an empty
    // list, so this stays inside a new paragraph.
    Position const caret = where + total - 1;
    return Edit{std::move(transaction), std::nullopt, caret, caret, HistoryKind::Standalone};
}

}  // namespace proposal

}  // namespace editor::commands
