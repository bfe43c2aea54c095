// Deleting across the boundary between two sibling nodes.

#include "editor/commands/join.h"

#include "document/node.h"
#include "document/step.h"
#include "editor/commands/block_range.h"
#include "editor/commands/lift.h"
#include "editor/commands/structure.h"

namespace editor::commands::join {

using document::NodeKind;
using document::ReplaceError;
using Type = NodeKind::Type;
using Result = std::expected<std::optional<Edit>, ReplaceError>;

namespace {

// The two refusals that only mean "this rule does not apply here".
bool gives_way(ReplaceError const& error)
{
    // Other kinds travel up as errors, while these two become an absent edit, which lets
    // delete_barrier go on to its next rule.
    return error.kind == ReplaceError::Kind::CannotJoin || error.kind == ReplaceError::Kind::InvalidContent;
}

// Where the content of the first textblock reached through first children starts, and how many
// levels down it lies; absent when a leaf or an empty container comes first.
struct Reached {
    Position content_start;
    std::size_t levels;
};

// `start` is the position right before `node`; stepping into a first child passes one opening
// token. For a quote at 10 that opens with a paragraph, the paragraph starts at 11, its content at
// 12, and `levels` is 1.
std::optional<Reached> first_textblock(Node node, Position start)
{
    std::size_t levels = 0;
    while (!node->is_textblock()) {
        if (node->is_leaf() || node->child_count() == 0) {
            return std::nullopt;
        }
        start += 1;
        ++levels;
        node = node->child(0);
    }
    return Reached{start + 1, levels};
}

// Where the content of the last textblock reached through last children ends.
std::optional<Position> last_textblock_end(Node node, Position end)
{
    // `end` begins right after `node` and moves back over one closing token per level. If a quote
    // ends at 20 and its last child is a paragraph, the paragraph ends at 19 and its content at
    // 18.
    while (!node->is_textblock()) {
        if (node->is_leaf() || node->child_count() == 0) {
            return std::nullopt;
        }
        end -= 1;
        node = node->child(node->child_count() - 1);
    }
    return end - 1;
}

// Applies one step; a refusal that gives way becomes "does not apply".
[[nodiscard]] Result single_step(document::Document const& doc, document::Step step, Position caret)
{
    // `caret` enters the edit unchanged, so callers must already have worked out where it lies
    // once the step is applied.
    document::Transaction transaction(doc);
    if (auto applied = transaction.step(std::move(step)); !applied) {
        if (gives_way(applied.error())) {
            return std::optional<Edit>();
        }
        return std::unexpected(applied.error());
    }
    return std::optional<Edit>(Edit{std::move(transaction), std::nullopt, caret, caret, HistoryKind::Deleting});
}

// Sorts refusals just as single_step does. Callers also hand it construction failures as
// ready-made errors, so the same test decides between absent and error.
[[nodiscard]] Result as_deleting(std::expected<Edit, ReplaceError> edit)
{
    if (!edit) {
        if (gives_way(edit.error())) {
            return std::optional<Edit>();
        }
        return std::unexpected(edit.error());
    }
    edit->history_kind = HistoryKind::Deleting;
    return std::optional<Edit>(std::move(*edit));
}

// Joining two nodes that take the same content: drop an empty neighbour before, or merge.
[[nodiscard]] Result join_compatible(document::Document const& doc, Boundary const& boundary, Position caret)
{
    Position const b = boundary.pos;
    std::size_t const before_size = boundary.before->size();
    bool const backspace = b < caret;
    // A size of 2 is one opening and one closing token, so the node is empty and can go whole.
    // With an empty paragraph from 5 to 7 and the caret at 8, the caret ends at 6, still at the
    // same text.
    if (boundary.before->is_leaf() || before_size == 2) {
        Position target = caret - before_size;
        // A Delete caret stood before the boundary, so it moves to the first textblock of the node
        // after, which now starts at `b - before_size`.
        if (!backspace) {
            auto reached = first_textblock(boundary.after, b - before_size);
            target = reached ? reached->content_start : b - before_size;
        }
        auto removed = single_step(doc, document::Step::replace(b - before_size, b, document::Slice()), target);
        if (!removed || *removed) {
            return removed;
        }
    }
    // Cutting the closing token before `b` and the opening token after it merges the contents.
    // With `b` at 7, a Backspace caret at 8 moves to 6; a Delete caret lies ahead of the cut and
    // keeps its place.
    return single_step(doc, document::Step::replace(b - 1, b + 1, document::Slice()), backspace ? caret - 2 : caret);
}

// Moving the block after into the quote or list before it, merging a like container that follows.
[[nodiscard]] Result wrap_into_before(document::Document const& doc, Boundary const& boundary, Position caret)
{
    Node const& before = boundary.before;
    Node const& after = boundary.after;
    Node moved = after;
    // A quote takes the block as it is, but a list holds items, so the block has to be wrapped
    // first.
    if (!before->is(Type::Blockquote)) {
        auto item = structure::list_item(after);
        if (!item) {
            return as_deleting(std::unexpected(ReplaceError::of(item.error())));
        }
        moved = std::move(*item);
    }
    std::vector<Node> children = before->children().to_vector();
    children.push_back(moved);
    std::vector<Node> old{before, after};
    std::size_t const next = boundary.index + 1;
    // A paragraph between two quotes thus leaves a single quote, with the kind and marks of the
    // first. `old` has to name the replaced siblings in order and without a gap.
    if (next < boundary.parent->child_count() && boundary.parent->child(next)->type() == before->type()) {
        Node const& following = boundary.parent->child(next);
        for (Node const& child : following->children()) {
            children.push_back(child);
        }
        old.push_back(following);
    }
    auto merged = Node::element(before->kind(), std::move(children), before->marks());
    if (!merged) {
        return as_deleting(std::unexpected(ReplaceError::of(merged.error())));
    }
    Node const replacement[] = {*merged};
    return as_deleting(block_range::rebuild(doc, boundary.pos - before->size(), old, replacement, caret, caret));
}

}  // namespace

Result attempt(document::Document const& doc, Position caret, Position from, Position to)
{
    auto step = document::Step::delete_range(doc, from, to);
    if (!step) {
        if (gives_way(step.error())) {
            return std::optional<Edit>();
        }
        return std::unexpected(step.error());
    }
    return single_step(doc, std::move(*step), caret);
}

Result delete_barrier(document::Document const& doc, Boundary const& boundary, Position caret)
{
    Node const& before = boundary.before;
    Node const& after = boundary.after;
    Position const b = boundary.pos;

    // The rules run from most to least specific. An error or an edit ends the search; only an
    // absent result falls through to the next rule.
    if (NodeKind::compatible_content(before->kind(), after->kind())) {
        auto joined = join_compatible(doc, boundary, caret);
        if (!joined || *joined) {
            return joined;
        }
    }

    if (before->is(Type::Blockquote) ||
        ((before->is(Type::BulletList) || before->is(Type::OrderedList)) && after->is(Type::Paragraph))) {
        auto wrapped = wrap_into_before(doc, boundary, caret);
        if (!wrapped || *wrapped) {
            return wrapped;
        }
    }

    auto reached = first_textblock(after, b);
    if (!reached) {
        return std::optional<Edit>();
    }
    auto resolved = document::position::resolve(doc, reached->content_start);
    if (!resolved) {
        return std::unexpected(ReplaceError::of(resolved.error()));
    }
    std::size_t const textblock_depth = resolved->depth();
    // The first ancestor tested is the textblock's grandparent, since lifting must remove at least
    // one level: at depth 3 the loop visits 1, then 0. Lists are passed over because they hold
    // items, not bare textblocks.
    for (std::size_t d = textblock_depth >= 2 ? textblock_depth - 1 : 0; d-- > 0;) {
        Node const& ancestor = resolved->node(d);
        if (ancestor->is(Type::BulletList) || ancestor->is(Type::OrderedList)) {
            continue;
        }
        // The lift must not carry the textblock above the parent of the two siblings. When `after`
        // is itself a textblock, the search starts above that parent and no lift happens.
        if (d >= boundary.depth) {
            return as_deleting(lift::lift_textblock(doc, reached->content_start, d, caret, caret));
        }
        break;
    }

    // As a last resort, delete from the end of the last text before the boundary to the start of
    // the first text after it, with the caret at the seam.
    auto end = last_textblock_end(before, b);
    if (!end) {
        return std::optional<Edit>();
    }
    return attempt(doc, *end, *end, reached->content_start);
}

std::expected<Node, document::InvalidContent> clear_to_paragraph(Node const& textblock)
{
    // Alignment is read only from the two kinds tested here. toggle_list also passes this function
    // to cut_children as its retype.
    document::TextAlign const align = textblock->is(Type::Paragraph) || textblock->is(Type::Heading)
                                          ? textblock->kind().align()
                                          : document::TextAlign::Left;
    return structure::retyped(textblock, NodeKind::paragraph(align));
}

}  // namespace editor::commands::join
