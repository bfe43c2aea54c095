// Copying a selection as a slice and pasting slices and blocks back.

#include "editor/commands/clipboard.h"

#include <algorithm>

#include "document/node.h"
#include "document/step.h"
#include "editor/commands/text.h"
#include "util/try.h"

namespace editor::commands::clipboard {

using document::NodeKind;
using Type = NodeKind::Type;

namespace {

// Cuts a selection into a slice and puts slices or whole blocks back into a page. insert_slice
// first tries the slice as it is; if the model says it does not fit, and its top nodes are
// complete blocks, it hands them to insert_blocks, which places them beside, instead of, or in the
// middle of the textblock at the position. paste_blocks deletes the selection first and then takes
// the same route. Both turn away code blocks before calling insert_blocks, which does not check
// for them itself. slice_text::collect separately gathers the plain text of nodes.
bool is_block(document::NodeData const& node)
{
    switch (node.type()) {
    case Type::Paragraph:
    case Type::Heading:
    case Type::Blockquote:
    case Type::BulletList:
    case Type::OrderedList:
    case Type::CodeBlock:
    case Type::HorizontalRule: return true;
    default: return false;
    }
}

// The refusals that mean "the slice does not fit here as it is".
bool does_not_fit(ReplaceError const& error)
{
    switch (error.kind) {
    case ReplaceError::Kind::SliceTooDeep:
    case ReplaceError::Kind::OpenDepthMismatch:
    case ReplaceError::Kind::CannotJoin:
    case ReplaceError::Kind::InvalidContent: return true;
    // Other refusals are not a matter of shape, so insert_slice returns them as errors instead of
    // trying again with blocks.
    default: return false;
    }
}

// Whether a node and everything inside it satisfy the schema. A slice's nodes along its open edges
// are cut-off parts (an item whose paragraph was cut away, an emptied list) that only make sense
// joined to what surrounds the insertion point; inserted whole they would make a page that cannot
// be read back.
bool is_whole(Node const& node)
{
    if (node->is_leaf()) {
        return true;
    }
    std::vector<Node> const children = node->children().to_vector();
    // One level is checked against the schema here and the recursion covers the levels below, so a
    // single cut-off descendant rejects the whole node.
    return document::content_fits(node->kind(), children) && std::ranges::all_of(children, is_whole);
}

}  // namespace

std::expected<document::Slice, ReplaceError> copied_slice(document::Document const& doc, Position from, Position to)
{
    auto cut = document::replace::slice(doc, from, to);
    if (!cut) {
        return std::unexpected(ReplaceError::of(cut.error()));
    }
    auto resolved = document::position::resolve(doc, from);
    if (!resolved) {
        return std::unexpected(ReplaceError::of(resolved.error()));
    }
    // The deepest node holding both ends decides: only when it is a list itself does the cut
    // consist of bare items that need their list back.
    Node const& shared = resolved->node(resolved->shared_depth(to));
    if (!shared->is(Type::BulletList) && !shared->is(Type::OrderedList)) {
        return *cut;
    }
    auto list = Node::element(shared->kind(), cut->content().to_vector(), shared->marks());
    if (!list) {
        return std::unexpected(ReplaceError::of(list.error()));
    }
    // The added list is one more level cut open on both sides. A cut from one item's paragraph
    // into the next item's is open 2 deep at each end, and becomes 3.
    return document::Slice({*list}, cut->open_start() + 1, cut->open_end() + 1);
}

std::expected<std::optional<Position>, ReplaceError> insert_slice(document::Transaction& transaction, Position at,
                                                                  document::Slice const& slice)
{
    auto resolved = document::position::resolve(transaction.doc(), at);
    if (!resolved) {
        return std::unexpected(ReplaceError::of(resolved.error()));
    }
    if (resolved->parent()->is(Type::CodeBlock)) {
        return std::optional<Position>();
    }
    auto applied = transaction.step(document::Step::replace(at, at, slice));
    if (applied) {
        return std::optional<Position>(at + slice.size());
    }
    if (!does_not_fit(applied.error())) {
        return std::unexpected(applied.error());
    }
    // The fallback ignores the open depths and treats the top nodes as closed blocks, which is why
    // each must be whole. Loose list items fail is_block and end as absent.
    std::vector<Node> const blocks = slice.content().to_vector();
    // all_of holds for an empty list, so emptiness needs its own test; insert_blocks would
    // otherwise split or remove the textblock with nothing to insert.
    if (blocks.empty() ||
        !std::ranges::all_of(blocks, [](Node const& node) { return is_block(*node) && is_whole(node); })) {
        return std::optional<Position>();
    }
    auto caret = insert_blocks(transaction, at, blocks);
    ORLITH_TRY(caret);
    return std::optional<Position>(*caret);
}

std::expected<std::optional<Edit>, ReplaceError> paste_blocks(document::Document const& doc, Position anchor,
                                                              Position head, std::span<Node const> blocks)
{
    auto transaction = delete_selection(doc, anchor, head);
    ORLITH_TRY(transaction);
    // The deletion changes nothing before the smaller end, so that position still holds in the
    // transaction's new document.
    Position const at = std::min(anchor, head);
    auto resolved = document::position::resolve(transaction->doc(), at);
    if (!resolved) {
        return std::unexpected(ReplaceError::of(resolved.error()));
    }
    if (resolved->parent()->is(Type::CodeBlock)) {
        // The transaction is dropped here together with its deletion, so a refused paste leaves
        // the selected text in place.
        return std::optional<Edit>();
    }
    auto caret = insert_blocks(*transaction, at, blocks);
    ORLITH_TRY(caret);
    return std::optional<Edit>(Edit{std::move(*transaction), std::nullopt, *caret, *caret, HistoryKind::Standalone});
}

std::expected<Position, ReplaceError> insert_blocks(document::Transaction& transaction, Position at,
                                                    std::span<Node const> blocks)
{
    auto resolved = document::position::resolve(transaction.doc(), at);
    if (!resolved) {
        return std::unexpected(ReplaceError::of(resolved.error()));
    }
    // Only a position inside a textblock has a block to split or to stand beside.
    if (resolved->depth() == 0 || !resolved->parent()->is_textblock()) {
        return std::unexpected(ReplaceError::of(document::PositionError::out_of_range(at, transaction.doc().content_size())));
    }
    Node const& textblock = resolved->parent();
    std::size_t const depth = resolved->depth();
    Position const before = resolved->before(depth);
    Position const after = resolved->after(depth);

    std::size_t total = 0;
    for (Node const& block : blocks) {
        total += block->size();
    }
    // How deep the end of the last block's content lies: the caret goes there.
    std::size_t end_depth = 0;
    if (!blocks.empty()) {
        Node node = blocks.back();
        std::size_t levels = 1;
        // Follows the last child down to a textblock, counting the closing edges to step back
        // over: 1 for a paragraph, 3 for a list, its item and that item's paragraph. A rule or an
        // empty container has no text to end in, so 0 puts the caret right after it.
        while (!node->is_textblock()) {
            if (node->is_leaf() || node->child_count() == 0) {
                levels = 0;
                break;
            }
            node = node->child(node->child_count() - 1);
            ++levels;
        }
        end_depth = levels;
    }

    std::vector<Node> content(blocks.begin(), blocks.end());
    document::Step step;
    Position insertion = at;
    // Size 2 is an empty textblock, just its two edges. It is replaced so that no blank block
    // stays behind. This test must come first, because such a position also matches both edge
    // cases below.
    if (textblock->size() == 2) {
        step = document::Step::replace(before, after, document::Slice(std::move(content), 0, 0));
        insertion = before;
    } else if (at == before + 1) {
        step = document::Step::replace(before, before, document::Slice(std::move(content), 0, 0));
        insertion = before;
    } else if (at == after - 1) {
        step = document::Step::replace(after, after, document::Slice(std::move(content), 0, 0));
        insertion = after;
    } else {
        // Inside the text, an empty textblock of the same kind goes on each side of the blocks.
        // With the slice open by 1 at both ends, the first joins the text before the position and
        // the second the text after it.
        auto first = Node::element(textblock->kind(), {});
        auto second = Node::element(textblock->kind(), {});
        if (!first || !second) {
            return std::unexpected(ReplaceError::of(first ? second.error() : first.error()));
        }
        content.insert(content.begin(), *first);
        content.push_back(*second);
        step = document::Step::replace(at, at, document::Slice(std::move(content), 1, 1));
        // The first half now closes at `at`, so the blocks begin one later. Splitting "abcdef" at
        // 4 in a paragraph at 0 and inserting a paragraph "xy" of size 4 gives 5 + 4 - 1 = 8, the
        // end of "xy".
        insertion = at + 1;
    }
    if (auto applied = transaction.step(std::move(step)); !applied) {
        return std::unexpected(applied.error());
    }
    return insertion + total - end_depth;
}

}  // namespace editor::commands::clipboard

namespace editor::paste::slice_text {

void collect(std::span<document::Node const> nodes, std::string& out)
{
    for (document::Node const& node : nodes) {
        if (node->is_text()) {
            out += node->text();
        } else {
            // Leaves without text have no children, so they add nothing.
            collect(std::span<document::Node const>(node->children().begin(), node->children().end()), out);
        }
    }
}

}  // namespace editor::paste::slice_text
