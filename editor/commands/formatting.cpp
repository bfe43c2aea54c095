// Block formatting: quotes, alignment and textblock kinds.

#include "editor/commands/formatting.h"

#include <algorithm>

#include "document/node.h"
#include "document/step.h"
#include "editor/commands/block_range.h"
#include "editor/commands/container.h"
#include "editor/commands/lift.h"
#include "editor/commands/structure.h"

namespace editor::commands::formatting {

using document::Node;
using document::NodeKind;
using document::Position;
using document::ReplaceError;
using Type = NodeKind::Type;

// Toggles quotes, sets alignment and switches textblocks between paragraph, heading and code
// block. Alignment and kind changes collect the touched textblocks, then replace them one by one
// in a single transaction at positions taken from the original document. Quote changes, and kind
// changes that no touched block can take in place, go through block_range::rebuild, which also
// moves the selection. A command that would change nothing returns an absent edit, so no history
// step arises.
document::TextAlign alignment_of(Node const& block)
{
    // Other kinds count as left-aligned, so a code block turned into a paragraph or heading starts
    // out left.
    return block->is(Type::Paragraph) || block->is(Type::Heading) ? block->kind().align() : document::TextAlign::Left;
}

Result toggle_quote(document::Document const& doc, Position anchor, Position head)
{
    auto ends = Ends::resolve(doc, anchor, head);
    if (!ends) {
        return refused(ReplaceError::of(ends.error()));
    }

    // The nearest quote around both ends wins, so in nested quotes one toggle removes one level.
    auto quote = find_container(*ends, [](document::NodeData const& node) { return node.is(Type::Blockquote); });
    if (quote) {
        Node const& node = quote->node;
        std::vector<Node> const all = node->children().to_vector();
        std::vector<Node> replacement;
        // Builds a quote like the old one over the children from `begin` up to `end`. An empty
        // stretch adds nothing, so no empty quote is left when the selection reaches the first or
        // last child.
        auto part = [&](std::size_t begin, std::size_t end) -> std::optional<ReplaceError> {
            auto built = block_range::with_children(
                node, std::vector<Node>(all.begin() + static_cast<std::ptrdiff_t>(begin),
                                        all.begin() + static_cast<std::ptrdiff_t>(end)));
            if (!built) {
                return ReplaceError::of(built.error());
            }
            if (*built) {
                replacement.push_back(**built);
            }
            return std::nullopt;
        };
        if (auto error = part(0, quote->first)) {
            return refused(*error);
        }
        // The covered children come out bare between the two remaining parts. With four children
        // and the middle two selected, the result is a quote with the first, the two blocks, and a
        // quote with the fourth.
        for (Node const& child : quote->children()) {
            replacement.push_back(child);
        }
        if (auto error = part(quote->last + 1, all.size())) {
            return refused(*error);
        }
        Node const old[] = {node};
        return applies(block_range::rebuild(doc, ends->low.before(quote->depth), old, replacement, anchor, head));
    }

    auto container = shared_container(*ends);
    if (!container) {
        return std::optional<Edit>();
    }
    // A list item's first child must stay a paragraph, so it cannot be wrapped. A selection across
    // several items has the list as its container and is left alone too.
    bool const may_quote = container->node->is(Type::Doc) ||
                           (container->node->is(Type::ListItem) && container->first > 0);
    if (!may_quote) {
        return std::optional<Edit>();
    }
    std::vector<Node> const covered = container->children();
    auto wrapped = Node::element(NodeKind::blockquote(), covered);
    if (!wrapped) {
        return refused(ReplaceError::of(wrapped.error()));
    }
    Node const replacement[] = {*wrapped};
    return applies(block_range::rebuild(doc, container->before_first, covered, replacement, anchor, head));
}

Result set_alignment(document::Document const& doc, Position anchor, Position head, document::TextAlign alignment)
{
    std::vector<block_range::Touched> touched;
    block_range::collect_touched(doc.root(), 0, anchor, head, touched);
    document::Transaction transaction(doc);
    for (block_range::Touched const& block : touched) {
        Node const& node = block.node;
        // Code blocks have no alignment to set, and blocks already aligned this way need no step.
        if (node->is(Type::CodeBlock) || node->kind().align() == alignment) {
            continue;
        }
        NodeKind const kind = node->is(Type::Heading) ? NodeKind::heading(alignment, node->kind().level())
                                                     : NodeKind::paragraph(alignment);
        auto aligned = Node::element(kind, node->children().to_vector());
        if (!aligned) {
            return refused(ReplaceError::of(aligned.error()));
        }
        // Only the kind's alignment differs, so the block keeps its size. That keeps the positions
        // collected for later blocks valid, and lets anchor and head be returned unchanged.
        auto step = document::Step::replace(block.pos, block.pos + node->size(), document::Slice({*aligned}, 0, 0));
        if (auto applied = transaction.step(std::move(step)); !applied) {
            return refused(applied.error());
        }
    }
    if (transaction.steps().empty()) {
        return std::optional<Edit>();
    }
    return std::optional<Edit>(Edit{std::move(transaction), std::nullopt, anchor, head, HistoryKind::Standalone});
}

namespace {

// Whether `block` already is of the target kind: any paragraph, a heading of the same level, any
// code block.
bool already(Node const& block, TextblockKind target, std::uint8_t level)
{
    switch (target) {
    case TextblockKind::Paragraph: return block->is(Type::Paragraph);
    // A heading of another level does not count, so asking for level 2 on a level 3 heading
    // changes the level instead of turning it into a paragraph.
    case TextblockKind::Heading: return block->is(Type::Heading) && block->kind().level() == level;
    case TextblockKind::CodeBlock: return block->is(Type::CodeBlock);
    }
    return false;
}

// Whether a textblock of the target kind may stand at `index` in a node of `parent` kind: a list
// item's first child stays a paragraph.
bool accepts(NodeKind const& parent, std::size_t index, TextblockKind target)
{
    switch (parent.type()) {
    case Type::Doc:
    case Type::Blockquote: return true;
    // The first child may only become a paragraph; later children may take any kind.
    case Type::ListItem: return index > 0 || target == TextblockKind::Paragraph;
    default: return false;
    }
}

NodeKind target_kind(TextblockKind target, std::uint8_t level, Node const& block)
{
    switch (target) {
    case TextblockKind::Paragraph: return NodeKind::paragraph(alignment_of(block));
    case TextblockKind::Heading: return NodeKind::heading(alignment_of(block), level);
    case TextblockKind::CodeBlock: return NodeKind::code_block();
    }
    return NodeKind::paragraph();
}

}  // namespace

Result toggle_textblock_kind(document::Document const& doc, Position anchor, Position head, TextblockKind requested,
                             std::uint8_t level)
{
    std::vector<block_range::Touched> touched;
    block_range::collect_touched(doc.root(), 0, anchor, head, touched);

    TextblockKind target = requested;
    bool const all_already = !touched.empty() && std::ranges::all_of(touched, [&](block_range::Touched const& t) {
        return already(t.node, requested, level);
    });
    // Asking again for a kind that all touched blocks have turns them back into paragraphs. Two
    // level 2 headings asked for level 2 become paragraphs, while a level 2 and a level 3 heading
    // both end at level 2. Paragraph has no opposite, so it stays the target.
    if (touched.empty() || (requested != TextblockKind::Paragraph && all_already)) {
        target = TextblockKind::Paragraph;
    }

    auto retype = [&](Node const& block) { return structure::retyped(block, target_kind(target, level, block)); };

    document::Transaction transaction(doc);
    for (block_range::Touched const& block : touched) {
        // Blocks that cannot change where they stand are passed over, so a mixed selection still
        // changes the others.
        if (already(block.node, target, level) || !accepts(block.parent_kind, block.index, target)) {
            continue;
        }
        auto node = retype(block.node);
        if (!node) {
            return refused(ReplaceError::of(node.error()));
        }
        // `block.pos` dates from before the first step, and the selection is returned unmapped, so
        // this depends on a retyped block keeping the size of the old one.
        auto step = document::Step::replace(block.pos, block.pos + block.node->size(), document::Slice({*node}, 0, 0));
        if (auto applied = transaction.step(std::move(step)); !applied) {
            return refused(applied.error());
        }
    }
    // One changed block is enough to finish here; lifting is tried only when none changed, as with
    // a heading requested in an item's first paragraph.
    if (!transaction.steps().empty()) {
        return std::optional<Edit>(Edit{std::move(transaction), std::nullopt, anchor, head, HistoryKind::Standalone});
    }

    // No block can change where it stands: lift the selection out to the top level.
    Node const& root = doc.root();
    std::span<Node const> const children(root->children().begin(), root->children().end());
    // `retype` is passed along so that the lifting and the change of kind form one edit. The 0 is
    // where the root's content starts.
    auto cut = lift::cut_children(children, 0, anchor, head, retype);
    if (!cut) {
        return refused(ReplaceError::of(cut.error()));
    }
    std::vector<Node> replacement;
    if (cut->before) {
        replacement.push_back(*cut->before);
    }
    replacement.insert(replacement.end(), cut->lifted.begin(), cut->lifted.end());
    if (cut->after) {
        replacement.push_back(*cut->after);
    }
    std::span<Node const> const old = children.subspan(cut->first, cut->end - cut->first);
    // If the cut gives back the same nodes, there was nothing to lift or retype.
    if (std::ranges::equal(old, replacement)) {
        return std::optional<Edit>();
    }
    // The root's content starts at 0, so the child's offset is also its position in the document.
    return applies(block_range::rebuild(doc, offset_of(root, cut->first), old, replacement, anchor, head));
}

}  // namespace editor::commands::formatting
