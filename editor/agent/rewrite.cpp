// The pieces every companion edit of quoted text shares.

#include "editor/agent/rewrite.h"

#include "document/schema.h"
#include "document/slice.h"
#include "document/step.h"
#include "document/utf16.h"
#include "util/log.h"

namespace editor::agent::rewrite {

using document::Node;
using document::Position;

// Walks both strings forward one code point at a time, then backward over what the prefix left.
// For "the cat" and "the hat" the prefix is 4 and the suffix 2, in bytes and units alike, which
// leaves "c" against "h".
SharedEnds SharedEnds::of(std::string_view old_text, std::string_view new_text)
{
    SharedEnds ends;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < old_text.size() && j < new_text.size()) {
        std::size_t a = i;
        std::size_t b = j;
        char32_t const x = document::utf16::decode(old_text, a);
        char32_t const y = document::utf16::decode(new_text, b);
        if (x != y) {
            break;
        }
        // Places on the page are counted in UTF-16 units, so a code point above 0xFFFF, a
        // surrogate pair, adds two here whatever its length in bytes.
        ends.prefix_units += x > 0xFFFF ? 2 : 1;
        i = a;
        j = b;
    }
    ends.prefix_bytes = i;

    // Finds where the character ending at `end` begins by skipping UTF-8 continuation bytes, so
    // that the suffix grows by whole characters. `end` must be above 0.
    auto step_back = [](std::string_view s, std::size_t end) {
        std::size_t k = end - 1;
        while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) {
            --k;
        }
        return k;
    };
    std::size_t p = old_text.size();
    std::size_t q = new_text.size();
    // Stopping at the prefix keeps a repeated character from counting twice: for "aa" and "a" the
    // prefix takes the one "a" and the suffix stays empty.
    while (p > i && q > j) {
        std::size_t const a = step_back(old_text, p);
        std::size_t const b = step_back(new_text, q);
        if (old_text.substr(a, p - a) != new_text.substr(b, q - b)) {
            break;
        }
        std::size_t k = a;
        ends.suffix_units += document::utf16::decode(old_text, k) > 0xFFFF ? 2 : 1;
        ends.suffix_bytes += p - a;
        p = a;
        q = b;
    }
    return ends;
}

namespace text_marks {

// Recurses in document order, so the first entry added belongs to the first text reached, which
// first_marks relies on. Marks are added once per text node, repeats included.
void visit(Node const& node, Position content_start, Position from, Position to, std::vector<document::MarkSet>& list)
{
    Position offset = content_start;
    for (Node const& child : node->children()) {
        Position const start = offset;
        Position const end = start + child->size();
        offset = end;
        if (from < to) {
            // Nodes that only touch the range do not overlap it: for 3..5, a node at 1..3 is
            // passed over and one at 5..8 ends the walk, since its later siblings start further on
            // still.
            if (start >= to) {
                break;
            }
            if (end <= from) {
                continue;
            }
        } else if (!(start < from && from < end)) {
            // An empty range reaches only the node that strictly holds its position.
            if (start >= from) {
                break;
            }
            continue;
        }
        if (child->is_text()) {
            list.push_back(child->marks());
        } else if (!child->is_leaf()) {
            // A child with content spends one position on its opening edge, so what it holds
            // starts at start + 1.
            visit(child, start + 1, from, to, list);
        }
    }
}

}  // namespace text_marks

// Line feeds in `text` are not turned into hard breaks here, as lines() does. When no node comes
// of the text, the slice is empty and the step just deletes from..to.
std::expected<void, AgentError> replace_with_text(document::Transaction& transaction, Position from, Position to,
                                                  std::string_view text, document::MarkSet const& marks)
{
    std::vector<Node> content;
    if (auto node = Node::text(text, marks)) {
        content.push_back(std::move(*node));
    }
    auto stepped = transaction.step(document::Step::replace(from, to, document::Slice(std::move(content), 0, 0)));
    if (!stepped) {
        return std::unexpected(unplaced(stepped.error()));
    }
    return {};
}

std::vector<Node> lines(std::string_view text, document::MarkSet const& marks)
{
    std::vector<Node> out;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        std::size_t const feed = text.find('\n', start);
        std::string_view const piece =
            text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
        // The break goes before every piece but the first, so a line feed at either end of the
        // text still leaves its break.
        if (!first) {
            out.push_back(Node::element_node(document::NodeKind::hard_break(), {}));
        }
        if (auto node = Node::text(piece, marks)) {
            out.push_back(std::move(*node));
        }
        first = false;
        if (feed == std::string_view::npos) {
            break;
        }
        start = feed + 1;
    }
    return out;
}

namespace {

std::unexpected<AgentError> position_refused(document::PositionError const& error)
{
    return std::unexpected(unplaced(document::ReplaceError::of(error)));
}

// The marks of the first text node over from..to in `root`, none when there is no text there.
document::MarkSet first_marks(Node const& root, Position from, Position to)
{
    std::vector<document::MarkSet> found;
    text_marks::visit(root, 0, from, to, found);
    return found.empty() ? document::MarkSet{} : found.front();
}

// Returns views into `text`, one more than the gaps found, so the list is never empty. Gaps are
// taken from the left without overlap: "a\n\n\nb" gives "a" and "\nb", and lines() then makes the
// spare feed a hard break.
std::vector<std::string_view> split_paragraphs(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t const gap = text.find("\n\n", start);
        if (gap == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, gap - start));
        start = gap + 2;
    }
}

}  // namespace

// Narrows the edit to the characters that differ, so that text both versions share is left
// untouched, then deletes the old middle and inserts the new one. On an error some steps may
// already be in the transaction, so the caller has to drop it, as rewritten() does.
std::expected<void, AgentError> rewrite_match(document::Transaction& transaction, Position from, Position to,
                                              PassageEdit const& edit)
{
    document::Document const& doc = transaction.doc();
    auto resolved = document::position::resolve(doc, from);
    if (!resolved) {
        return position_refused(resolved.error());
    }

    // A passage that is a whole top-level paragraph goes with its paragraph, so that removing it
    // leaves no blank line behind; the page's only block stays.
    if (edit.replacement.empty() && resolved->depth() == 1 && resolved->parent()->is_textblock() &&
        doc.root()->child_count() > 1 && from == resolved->start(1) &&
        to == resolved->start(1) + resolved->parent()->content_size()) {
        // before(1) and after(1) lie outside the paragraph's own edges, so the block itself goes,
        // where from..to would only empty it.
        auto stepped = transaction.step(document::Step::replace(resolved->before(1), resolved->after(1), {}));
        if (!stepped) {
            return std::unexpected(unplaced(stepped.error()));
        }
        return {};
    }

    SharedEnds const ends = SharedEnds::of(edit.passage, edit.replacement);
    // Units serve as an offset across paragraphs too: "\n\n" is two units, and the closing and
    // opening edges between two blocks are two positions. With "the cat" at 10..17 becoming "the
    // hat", the change is 14..15 and the new text "h".
    Position const change_from = from + ends.prefix_units;
    Position const change_to = std::max(change_from, to - std::min(to - from, ends.suffix_units));
    std::string_view const text = std::string_view(edit.replacement)
                                      .substr(ends.prefix_bytes, edit.replacement.size() - ends.prefix_bytes -
                                                                     std::min(ends.suffix_bytes, edit.replacement.size() - ends.prefix_bytes));

    // Read before any step is added, while change_from and change_to still point at the old text.
    document::MarkSet marks;
    if (change_from < change_to) {
        marks = first_marks(doc.root(), change_from, change_to);
    } else if (ends.prefix_units == 0) {
        // Nothing is deleted and the new text leads the passage, as in "cat" to "a cat", so it
        // takes the marks of the character after it. Text added further in or at the end, as in
        // "cat" to "cats", takes those of the character before.
        marks = first_marks(doc.root(), change_from, change_from + 1);
    } else {
        marks = first_marks(doc.root(), change_from - 1, change_from);
    }

    if (change_from < change_to) {
        auto step = document::Step::delete_range(doc, change_from, change_to);
        if (!step) {
            return std::unexpected(unplaced(step.error()));
        }
        auto stepped = transaction.step(std::move(*step));
        if (!stepped) {
            return std::unexpected(unplaced(stepped.error()));
        }
    }
    if (text.empty()) {
        return {};
    }

    std::vector<std::string_view> const pieces = split_paragraphs(text);
    document::Slice slice;
    if (pieces.size() == 1) {
        slice = document::Slice(lines(pieces.front(), marks), 0, 0);
    } else {
        // Resolved in the transaction's current document, after the deletion. change_from still
        // holds there, being where the deletion began.
        auto at = document::position::resolve(transaction.doc(), change_from);
        if (!at) {
            return position_refused(at.error());
        }
        document::NodeKind const kind = at->parent()->kind();
        std::vector<Node> blocks;
        for (std::string_view piece : pieces) {
            auto block = Node::element(kind, lines(piece, marks));
            if (!block) {
                util::log::warn("editor::agent", "Vael's change does not fit the page: {}: {}",
                                document::ReplaceError::of(block.error()).message(), piece);
                return std::unexpected(AgentError::plain(AgentError::Kind::Unplaced));
            }
            blocks.push_back(std::move(*block));
        }
        // Open one level at both ends, so the first piece joins the text before the place and the
        // last joins the text after it: "a\n\nb" put between "x" and "y" gives "xa" and "by".
        slice = document::Slice(std::move(blocks), 1, 1);
    }
    auto stepped = transaction.step(document::Step::replace(change_from, change_from, std::move(slice)));
    if (!stepped) {
        return std::unexpected(unplaced(stepped.error()));
    }
    return {};
}

}  // namespace editor::agent::rewrite
