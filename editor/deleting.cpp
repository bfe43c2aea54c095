// Backspace and Delete, across characters, blocks and lists.

#include <algorithm>

#include "editor/commands/block_range.h"
#include "editor/commands/join.h"
#include "editor/commands/lift.h"
#include "editor/commands/lists.h"
#include "editor/commands/text.h"
#include "editor/editor.h"

namespace editor {

using document::Position;
using Type = document::NodeKind::Type;

namespace {

commands::join::Boundary boundary_at(document::ResolvedPosition const& at, std::size_t depth, std::size_t after_index)
{
    document::Node const& parent = at.node(depth);
    auto const& children = parent->children();
    Position pos = at.start(depth);
    for (std::size_t i = 0; i < after_index; ++i) {
        pos += children[i]->size();
    }
    return {parent, children[after_index - 1], children[after_index], depth, after_index, pos};
}

// The boundary the caret's block faces, backward or forward: between the innermost of the block and
// its ancestors that has a sibling on that side and that sibling; none at the page's very start or
// end.
std::optional<commands::join::Boundary> facing_boundary(document::ResolvedPosition const& at, bool forward)
{
    for (std::size_t depth = at.depth(); depth-- > 0;) {
        std::size_t const child = at.index(depth);
        if (forward ? child + 1 < at.node(depth)->children().count() : child > 0) {
            return boundary_at(at, depth, forward ? child + 1 : child);
        }
    }
    return std::nullopt;
}

// Removes a whole node (a scene break, an empty textblock) with the caret where it is asked.
[[nodiscard]] commands::MaybeEdit remove(document::Document const& doc, Position from, Position to, Position caret)
{
    document::Transaction t(doc);
    if (auto done = t.step(document::Step::replace(from, to, document::Slice{})); !done) {
        return commands::refused(done.error());
    }
    return std::optional(commands::Edit{std::move(t), std::nullopt, caret, caret, commands::HistoryKind::Deleting});
}

// What a deletion by a motion starts from: the caret, where the motion takes it, and its block.
struct FromCaret {
    Position p;
    Position target;
    blocks::Block const& block;
};

// Either direction deletes a selection alike, and rings where no block holds the caret: none then;
// otherwise the caret, which each direction deletes from its own way.
std::optional<FromCaret> deletion_start(Editor& e, motion::Motion motion, vorn::Window& window, vorn::Context<Editor>& cx)
{
    if (!e.selection().empty()) {
        e.apply_or_ring(commands::applies(commands::delete_range(e.document(), std::min(e.selection().anchor, e.selection().head),
                                                                 std::max(e.selection().anchor, e.selection().head))),
                        window, cx);
        return std::nullopt;
    }
    Position const p = e.selection().head;
    auto const index = e.blocks().holding(p);
    if (!index) {
        Editor::bell(window);
        return std::nullopt;
    }
    return FromCaret{p, e.motion_target(motion, p).position, e.blocks()[*index]};
}

// The caret resolved in the document, for a join across its block's edge; none (and the refusal
// told) where it does not resolve.
std::optional<document::ResolvedPosition> resolved(document::Document const& document, Position p, vorn::Window& window)
{
    auto at = document::position::resolve(document, p);
    if (!at) {
        Editor::refused(document::ReplaceError::of(at.error()), window);
        return std::nullopt;
    }
    return std::move(*at);
}

// Deletes [from, to) within one block; a bell when that is nothing.
void delete_in_block(Editor& e, Position from, Position to, vorn::Window& window, vorn::Context<Editor>& cx)
{
    if (from >= to) {
        return Editor::bell(window);
    }
    e.apply_or_ring(commands::applies(commands::delete_range(e.document(), from, to)), window, cx);
}

// Deletes the barrier between the two sides of `boundary` where they join: true when that was done
// or refused, false when they do not join.
bool joined_across(Editor& e, commands::join::Boundary const& boundary, Position caret, vorn::Window& window, vorn::Context<Editor>& cx)
{
    auto joined = commands::join::delete_barrier(e.document(), boundary, caret);
    if (!joined) {
        Editor::refused(joined.error(), window);
        return true;
    }
    if (!*joined) {
        return false;
    }
    e.apply(std::move(**joined), cx);
    return true;
}

}  // namespace

void Editor::delete_backward(motion::Motion motion, vorn::Window& window, vorn::Context<Editor>& cx)
{
    if (input_rule_applied()) {
        if (!undo_latest(cx)) {
            bell(window);
        }
        return;
    }
    auto const start = deletion_start(*this, motion, window, cx);
    if (!start) {
        return;
    }
    auto const& [p, target, block] = *start;
    if (p != block.start) {
        return delete_in_block(*this, std::max(block.start, target), p, window, cx);
    }
    auto const at = resolved(document(), p, window);
    if (!at) {
        return;
    }
    std::size_t const textblock_depth = at->depth();
    if (auto const boundary = facing_boundary(*at, false)) {
        if (joined_across(*this, *boundary, p, window, cx)) {
            return;
        }
        if (boundary->depth + 1 == textblock_depth && boundary->before->is(Type::HorizontalRule)) {
            return apply_or_ring(remove(document_, boundary->pos - 1, boundary->pos, p - 1), window, cx);
        }
        return bell(window);
    }
    // The block is the first thing of the page at every level.
    document::Node const& textblock = at->parent();
    if (textblock->content_size() == 0 && !textblock->is(Type::Paragraph)) {
        auto paragraph = commands::join::clear_to_paragraph(textblock);
        if (!paragraph) {
            return refused(document::ReplaceError::of(paragraph.error()), window);
        }
        document::Node const nodes[] = {*paragraph};
        document::Node const old[] = {textblock};
        return apply_or_ring(commands::applies(commands::block_range::rebuild(document_, at->before(textblock_depth), old,
                                                                               nodes, p, p)),
                             window, cx);
    }
    if (textblock_depth <= 1) {
        return bell(window);
    }
    for (std::size_t depth = textblock_depth - 1; depth-- > 0;) {
        if (commands::lists::is_list(*at->node(depth))) {
            continue;
        }
        return apply_or_ring(commands::applies(commands::lift::lift_textblock(document_, p, depth, p, p)), window, cx);
    }
    bell(window);
}

void Editor::delete_forward(motion::Motion motion, vorn::Window& window, vorn::Context<Editor>& cx)
{
    auto const start = deletion_start(*this, motion, window, cx);
    if (!start) {
        return;
    }
    auto const& [p, target, block] = *start;
    if (p != block.text_end()) {
        return delete_in_block(*this, p, std::min(block.text_end(), target), window, cx);
    }
    auto const at = resolved(document(), p, window);
    if (!at) {
        return;
    }
    std::size_t const textblock_depth = at->depth();
    if (auto const boundary = facing_boundary(*at, true)) {
        if (joined_across(*this, *boundary, p, window, cx)) {
            return;
        }
        document::Node const& textblock = at->parent();
        if (textblock->content_size() == 0) {
            // Down through first children to the next textblock, where the caret goes.
            document::Node node = boundary->after;
            std::size_t levels = 1;
            while (!node->is_textblock() && !node->children().empty()) {
                node = node->children().front();
                ++levels;
            }
            if (node->is_textblock()) {
                Position const before = at->before(textblock_depth);
                Position const after = at->after(textblock_depth);
                Position const caret = boundary->pos - (after - before) + levels;
                auto removed = remove(document_, before, after, caret);
                if (!removed) {
                    return refused(removed.error(), window);
                }
                if (*removed) {
                    return apply(std::move(**removed), cx);
                }
            }
        }
        if (boundary->depth + 1 == textblock_depth && boundary->after->is(Type::HorizontalRule)) {
            return apply_or_ring(remove(document_, boundary->pos, boundary->pos + 1, p), window, cx);
        }
    }
    bell(window);
}

}  // namespace editor
