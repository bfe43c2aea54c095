// Backspace and Delete, across characters, blocks and lists.

#include <algorithm>

#include "editor/commands/block_range.h"
#include "editor/commands/join.h"
#include "editor/commands/lift.h"
#include "editor/commands/lists.h"
#include "editor/commands/text.h"
#include "editor/editor.h"
#include "editor/state.h"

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

// Removes a whole node (a scene break, an empty textblock) with the caret where it is asked.
[[nodiscard]] commands::MaybeEdit remove(document::Document const& doc, Position from, Position to, Position caret)
{
    document::Transaction t(doc);
    if (auto done = t.step(document::Step::replace(from, to, document::Slice{})); !done) {
        return commands::refused(done.error());
    }
    return std::optional(commands::Edit{std::move(t), std::nullopt, caret, caret, commands::HistoryKind::Deleting});
}

// Either direction deletes a selection alike; false for a caret, which each deletes its own way.
bool delete_selected(Editor& e, vorn::Window& window, vorn::Context<Editor>& cx)
{
    if (e.selection().empty()) {
        return false;
    }
    e.apply_or_ring(commands::applies(commands::delete_range(e.document(), std::min(e.selection().anchor, e.selection().head),
                                                             std::max(e.selection().anchor, e.selection().head))),
                    window, cx);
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
    if (delete_selected(*this, window, cx)) {
        return;
    }
    Position const p = selection().head;
    Position const target = motion_target(motion, p).position;
    auto const index = blocks().holding(p);
    if (!index) {
        return bell(window);
    }
    blocks::Block const& block = blocks()[*index];
    if (p != block.start) {
        Position const from = std::max(block.start, target);
        if (from >= p) {
            return bell(window);
        }
        return apply_or_ring(commands::applies(commands::delete_range(state_->document, from, p)), window, cx);
    }
    auto at = document::position::resolve(state_->document, p);
    if (!at) {
        return refused(document::ReplaceError::of(at.error()), window);
    }
    std::size_t const textblock_depth = at->depth();
    for (std::size_t depth = textblock_depth; depth-- > 0;) {
        std::size_t const child = at->index(depth);
        if (child == 0) {
            continue;
        }
        commands::join::Boundary const boundary = boundary_at(*at, depth, child);
        auto joined = commands::join::delete_barrier(state_->document, boundary, p);
        if (!joined) {
            return refused(joined.error(), window);
        }
        if (*joined) {
            return apply(std::move(**joined), cx);
        }
        if (depth + 1 == textblock_depth && boundary.before->is(Type::HorizontalRule)) {
            return apply_or_ring(remove(state_->document, boundary.pos - 1, boundary.pos, p - 1), window, cx);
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
        return apply_or_ring(commands::applies(commands::block_range::rebuild(state_->document, at->before(textblock_depth), old,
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
        return apply_or_ring(commands::applies(commands::lift::lift_textblock(state_->document, p, depth, p, p)), window, cx);
    }
    bell(window);
}

void Editor::delete_forward(motion::Motion motion, vorn::Window& window, vorn::Context<Editor>& cx)
{
    if (delete_selected(*this, window, cx)) {
        return;
    }
    Position const p = selection().head;
    Position const target = motion_target(motion, p).position;
    auto const index = blocks().holding(p);
    if (!index) {
        return bell(window);
    }
    blocks::Block const& block = blocks()[*index];
    if (p != block.text_end()) {
        Position const to = std::min(block.text_end(), target);
        if (to <= p) {
            return bell(window);
        }
        return apply_or_ring(commands::applies(commands::delete_range(state_->document, p, to)), window, cx);
    }
    auto at = document::position::resolve(state_->document, p);
    if (!at) {
        return refused(document::ReplaceError::of(at.error()), window);
    }
    std::size_t const textblock_depth = at->depth();
    for (std::size_t depth = textblock_depth; depth-- > 0;) {
        std::size_t const child = at->index(depth);
        if (child + 1 >= at->node(depth)->children().count()) {
            continue;
        }
        commands::join::Boundary const boundary = boundary_at(*at, depth, child + 1);
        auto joined = commands::join::delete_barrier(state_->document, boundary, p);
        if (!joined) {
            return refused(joined.error(), window);
        }
        if (*joined) {
            return apply(std::move(**joined), cx);
        }
        document::Node const& textblock = at->parent();
        if (textblock->content_size() == 0) {
            // Down through first children to the next textblock, where the caret goes.
            document::Node node = boundary.after;
            std::size_t levels = 1;
            while (!node->is_textblock() && !node->children().empty()) {
                node = node->children().front();
                ++levels;
            }
            if (node->is_textblock()) {
                Position const before = at->before(textblock_depth);
                Position const after = at->after(textblock_depth);
                Position const caret = boundary.pos - (after - before) + levels;
                auto removed = remove(state_->document, before, after, caret);
                if (!removed) {
                    return refused(removed.error(), window);
                }
                if (*removed) {
                    return apply(std::move(**removed), cx);
                }
            }
        }
        if (depth + 1 == textblock_depth && boundary.after->is(Type::HorizontalRule)) {
            return apply_or_ring(remove(state_->document, boundary.pos, boundary.pos + 1, p), window, cx);
        }
        return bell(window);
    }
    bell(window);
}

}  // namespace editor
