// Typing, deleting and building element nodes.

#include "editor/commands/text.h"

#include <algorithm>

#include "document/node.h"
#include "document/step.h"
#include "util/try.h"

namespace editor::commands {

using document::Node;
using document::NodeKind;

namespace {

// Builds edits as transactions over a document that itself stays unchanged. Typing and deleting
// both start from delete_selection, and typing then adds a second step against the document the
// deletion leaves. Whether the text lands in a code block decides how it is cut into nodes. A
// failure at any stage returns a ReplaceError in place of the edit.
std::string without_carriage_returns(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::ranges::copy_if(text, std::back_inserter(out), [](char c) { return c != '\r'; });
    return out;
}

// The nodes that typed text becomes in a textblock other than a code block: lines joined by hard
// breaks, every node carrying the marks.
[[nodiscard]] std::expected<std::vector<Node>, ReplaceError> typed_nodes(std::string_view text, document::MarkSet const& marks)
{
    std::vector<Node> nodes;
    std::size_t start = 0;
    bool first = true;
    // One round per line: "a\r\nb" finds its feed at 2, trims "a\r" to "a", then adds a break and
    // "b". Empty text makes one round and gives no nodes.
    while (true) {
        std::size_t const feed = text.find('\n', start);
        std::string_view piece = text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
        // Only carriage returns at the end of a line go; one in the middle of a line stays in the
        // text, whereas a code block loses them all.
        while (!piece.empty() && piece.back() == '\r') {
            piece.remove_suffix(1);
        }
        if (!first) {
            auto hard_break = Node::element(NodeKind::hard_break(), {}, marks);
            if (!hard_break) {
                return std::unexpected(ReplaceError::of(hard_break.error()));
            }
            nodes.push_back(std::move(*hard_break));
        }
        if (!piece.empty()) {
            nodes.push_back(Node::text_node(piece, marks));
        }
        first = false;
        if (feed == std::string_view::npos) {
            break;
        }
        // After a feed at the very end, start equals the text's size. Both find and substr accept
        // that, and the last piece is empty.
        start = feed + 1;
    }
    return nodes;
}

}  // namespace

std::expected<document::Transaction, ReplaceError> delete_selection(Document const& doc, Position anchor,
                                                                    Position head)
{
    document::Transaction transaction(doc);
    // A caret deletes nothing, so the transaction goes back without a step, ready for the caller
    // to add to.
    if (anchor == head) {
        return transaction;
    }
    // A selection made backward has its head before its anchor, so the ends are put in order for
    // the step.
    auto step = document::Step::delete_range(doc, std::min(anchor, head), std::max(anchor, head));
    ORLITH_TRY(step);
    if (auto applied = transaction.step(std::move(*step)); !applied) {
        return std::unexpected(applied.error());
    }
    return transaction;
}

std::expected<Edit, ReplaceError> insert_text(Document const& doc, Position anchor, Position head,
                                              std::string_view text, document::MarkSet const& marks)
{
    auto transaction = delete_selection(doc, anchor, head);
    ORLITH_TRY(transaction);
    // The lower end keeps its place through the deletion, as what was removed lies after it: with
    // anchor 9 and head 4 the text goes in at 4.
    Position const at = std::min(anchor, head);
    // Resolved in the transaction's document, not in doc, because the deletion may have changed
    // which block holds this place.
    auto resolved = document::position::resolve(transaction->doc(), at);
    if (!resolved) {
        return std::unexpected(ReplaceError::of(resolved.error()));
    }

    std::vector<Node> nodes;
    if (resolved->parent()->is(NodeKind::Type::CodeBlock)) {
        std::string const code = without_carriage_returns(text);
        if (!code.empty()) {
            nodes.push_back(Node::text_node(code));
        }
    } else {
        auto typed = typed_nodes(text, marks);
        ORLITH_TRY(typed);
        nodes = std::move(*typed);
    }

    // Summed before the nodes are moved into the slice, since the caret's place below depends on
    // it.
    std::size_t inserted = 0;
    for (Node const& node : nodes) {
        inserted += node->size();
    }
    // Text that leaves no nodes, such as a lone carriage return, adds no step; the edit is then
    // just the deletion, if there was one.
    if (inserted > 0) {
        auto applied = transaction->step(document::Step::replace(at, at, document::Slice(std::move(nodes), 0, 0)));
        ORLITH_TRY(applied);
    }
    Position const caret = at + inserted;
    return Edit{std::move(*transaction), std::nullopt, caret, caret, HistoryKind::Typing};
}

std::expected<Edit, ReplaceError> delete_range(Document const& doc, Position from, Position to)
{
    auto transaction = delete_selection(doc, from, to);
    ORLITH_TRY(transaction);
    // The caret is set to from as given. delete_selection would accept the ends in either order,
    // but the caret would then land past the deletion's start.
    return Edit{std::move(*transaction), std::nullopt, from, from, HistoryKind::Deleting};
}

std::expected<document::Node, ReplaceError> element(document::NodeKind kind, std::vector<document::Node> children)
{
    auto node = Node::element(std::move(kind), std::move(children));
    if (!node) {
        return std::unexpected(ReplaceError::of(node.error()));
    }
    return std::move(*node);
}

}  // namespace editor::commands
