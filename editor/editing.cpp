// The editor's one funnel for changes, and the marks of typed text.

#include "editor/editing.h"

#include <algorithm>

#include "document/replace.h"
#include "editor/autolink.h"
#include "editor/commands/text.h"
#include "editor/editor.h"
#include "editor/selection_state.h"
#include "util/log.h"
#include "vorn/platform/platform_window.h"
#include "vorn/window/window.h"

namespace editor {

using document::Position;

namespace commands {

// Puts changes into the page and answers which marks and formats hold at the selection. The
// writer's edits go through apply, which records them in the history; undo and redo go through
// restore, and changes from elsewhere through take_remote, which rebases the history instead. All
// three map the overlays before they set the new document, then settle the selection. An edit that
// is refused leaves the page alone, is logged and rings the bell.
bool every_character_has(document::Node const& node, document::MarkKind kind)
{
    if (node->is_text()) {
        return node->marks().find(kind) != nullptr;
    }
    // A node with neither text nor children, such as a hard break, counts as having the mark,
    // since all_of holds for an empty range. Bold text, a plain break and more bold text therefore
    // read as all bold.
    return std::ranges::all_of(node->children(), [&](document::Node const& child) { return every_character_has(child, kind); });
}

}  // namespace commands

void Editor::bell(vorn::Window& window)
{
    // Without a platform window the bell is silently skipped.
    if (auto* platform = window.platform_window()) {
        platform->play_system_bell();
    }
}

void Editor::refused(document::ReplaceError const& error, vorn::Window& window)
{
    util::log::warn("editor::editing", "edit refused: {}", error);
    bell(window);
}

void Editor::apply_or_ring(commands::MaybeEdit result, vorn::Window& window, vorn::Context<Editor>& cx)
{
    // A failed result is logged and rings, an empty one (nothing to do here) only rings, and an
    // edit is applied. The double dereference below passes through the expected and then the
    // optional.
    if (!result) {
        refused(result.error(), window);
    } else if (!*result) {
        bell(window);
    } else {
        apply(std::move(**result), cx);
    }
}

void Editor::apply(commands::Edit edit, vorn::Context<Editor>& cx)
{
    // Links are completed on a copy, so that if this fails the edit's own transaction is untouched
    // and still goes in, just without the links.
    document::Transaction working = edit.transaction;
    auto linked = autolink::complete(working);
    if (!linked) {
        util::log::error("editor::autolink", "the links the edit completes were not made: {}", linked.error());
    } else if (*linked) {
        edit.transaction = std::move(working);
        // With no marks stored, the next typed text takes those of its neighbour in typed_marks.
        edit.stored_marks.reset();
    }
    // Must come before select: selection() still gives the selection from before the edit, which
    // the history keeps next to the new one.
    history_.record(edit.transaction, edit.history_kind, selection().anchor, selection().head, edit.anchor, edit.head,
                   cx->background_executor().now());
    map_overlays(edit.transaction.steps(), edit.transaction.doc(), cx);
    set_document(edit.transaction.doc(), cx);
    select(edit.anchor, edit.head, cx);
    // Stored after select, so that the edit's marks are what remains, whatever moving the
    // selection does to stored marks.
    selection_->store_marks(std::move(edit.stored_marks));
    cx.emit(EditorEvent::Edited);
}

document::MarkSet Editor::typed_marks(Position position) const
{
    // Stored marks win even when the set is empty: that is how typing turns plain right after bold
    // text has been toggled off.
    if (stored_marks()) {
        return *stored_marks();
    }
    auto resolved = document::position::resolve(document_, position);
    if (!resolved) {
        util::log::error("editor", "typing outside the document: {}", resolved.error().message());
        return {};
    }
    document::Node const& parent = resolved->parent();
    auto const& children = parent->children();
    if (children.empty()) {
        return {};
    }
    std::size_t index = resolved->index(resolved->depth());
    // Between two nodes the one before the caret decides, so typing at the end of a bold run stays
    // bold: between bold "ab" and plain "cd" the index goes from 1 to 0. At the block's start
    // there is none before, and the first node decides.
    if (!resolved->inside_text()) {
        index = index > 0 ? index - 1 : 0;
    }
    index = std::min(index, children.count() - 1);
    return children[index]->marks();
}

bool Editor::insert(Position from, Position to, std::string_view text, vorn::Window& window, vorn::Context<Editor>& cx)
{
    // The marks are read at the selection's lower end, from the document as it is before the
    // deletion.
    auto edit = commands::insert_text(document_, from, to, text, typed_marks(std::min(from, to)));
    if (!edit) {
        refused(edit.error(), window);
        return false;
    }
    apply(std::move(*edit), cx);
    return true;
}

void Editor::toggle_mark(document::Mark const& mark, vorn::Window& window, vorn::Context<Editor>& cx)
{
    // With a caret the document and history stay untouched; the toggled set is only stored for the
    // next typed text. It starts from the marks typing would have had, so turning bold off within
    // bold italic text leaves italic.
    if (selection().empty()) {
        document::MarkSet const marks = typed_marks(selection().head);
        selection_->store_marks(marks.find(mark.kind()) ? marks.without(mark.kind()) : marks.with(mark));
        cx.notify();
        return;
    }
    Position const from = std::min(selection().anchor, selection().head);
    Position const to = std::max(selection().anchor, selection().head);
    auto fail = [&](document::ReplaceError const& error) { refused(error, window); };
    auto slice = document::replace::slice(document_.root(), from, to);
    if (!slice) {
        return fail(document::ReplaceError::of(slice.error()));
    }
    bool const all = std::ranges::all_of(slice->content(), [&](document::Node const& node) {
        return commands::every_character_has(node, mark.kind());
    });
    // The mark is removed only when all the selected text has it. A partly bold selection thus
    // first becomes bold throughout, and a second toggle clears it.
    auto step = all ? document::Step::remove_mark(document_, from, to, mark) : document::Step::add_mark(document_, from, to, mark);
    if (!step) {
        return fail(document::ReplaceError::of(step.error()));
    }
    document::Transaction transaction(document_);
    if (auto applied = transaction.step(std::move(*step)); !applied) {
        return fail(applied.error());
    }
    // Marks do not change the size of the text, so anchor and head stay valid and the selection
    // keeps its direction.
    apply(commands::Edit{std::move(transaction), std::nullopt, selection().anchor, selection().head,
                         commands::HistoryKind::Standalone},
          cx);
}

namespace format {

bool covers(blocks::Block const& block, Position from, Position to, document::MarkKind kind)
{
    // An end with no index in this block's text falls back to the text's start or end, so a block
    // in the middle of a longer selection is checked in full.
    TextIndex const start = block.index_of(from).value_or(TextIndex{0});
    TextIndex const end = block.index_of(to).value_or(TextIndex{block.text.size()});
    std::size_t offset = 0;
    for (document::InlineRun const& run : block.runs) {
        std::size_t const run_end = offset + run.len;
        // Only runs that overlap the range count. With a bold run over 0 to 5 and a plain one over
        // 5 to 9, the range 0 to 5 is covered, since the plain run starts where the range ends.
        if (offset < end.value && run_end > start.value && !run.marks.find(kind)) {
            return false;
        }
        offset = run_end;
    }
    return true;
}

}  // namespace format

bool Editor::is_active(format::Format const& format) const
{
    // Only marks take this way at a caret, so the answer matches what typing would produce;
    // headings and quotes are read from the caret's block below.
    if (auto const* mark = std::get_if<format::Mark>(&format); mark && selection().empty()) {
        return typed_marks(selection().head).find(mark->mark.kind()) != nullptr;
    }
    Position const from = std::min(selection().anchor, selection().head);
    Position const to = std::max(selection().anchor, selection().head);
    auto last_at_or_before = [&](Position p) -> std::size_t {
        // Needs the blocks sorted by start. With starts 1, 10 and 20, position 12 finds the third
        // block and steps back to the second, index 1; a position before them all gives 0.
        auto it = std::ranges::upper_bound(blocks().blocks, p, {}, &blocks::Block::start);
        return it == blocks().blocks.begin() ? 0 : static_cast<std::size_t>(it - blocks().blocks.begin()) - 1;
    };
    std::size_t const first = last_at_or_before(from);
    std::size_t const last = last_at_or_before(to);
    for (std::size_t i = first; i <= last && i < blocks().size(); ++i) {
        blocks::Block const& block = blocks()[i];
        // A scene break is passed over, so one among the selected paragraphs does not turn the
        // format off.
        if (block.is_scene_break()) {
            continue;
        }
        bool const holds = std::visit(
            [&](auto const& f) {
                using F = std::decay_t<decltype(f)>;
                if constexpr (std::is_same_v<F, format::Mark>) {
                    return format::covers(block, from, to, f.mark.kind());
                } else if constexpr (std::is_same_v<F, format::Heading>) {
                    return block.kind.is(blocks::BlockKind::Type::Heading) && block.kind.level == f.level;
                } else {
                    return block.in_quote();
                }
            },
            format);
        if (!holds) {
            return false;
        }
    }
    return true;
}

namespace {

// Where a position of the old page lands after one change replaced from..to with `size` positions.
Position across(Position p, Position from, Position to, std::size_t size, bool start_side)
{
    if (p < from) {
        return p;
    }
    // Replacing 5 to 8 with 2 positions takes 10 to 9. Adding size before subtracting keeps the
    // unsigned sum from dropping below zero.
    if (p > to) {
        return p + size - (to - from);
    }
    // Positions within the replaced stretch go to one of its edges. For 5 to 8 replaced by 2, a
    // start at 8 goes to 7 and one at 5 or 6 to 5; an end at 5 stays, and one at 6 to 8 goes to 7.
    // For a pure insertion at 5, a start stays and an end moves past the new text.
    if (start_side) {
        return p == to && from != to ? from + size : from;
    }
    return p == from && from != to ? from : from + size;
}

}  // namespace

void Editor::take_remote(document::Document next, vorn::Context<Editor>& cx)
{
    std::optional<document::Step> change = document_.change_to(next);
    if (!change) {
        return;
    }
    Position const from = change->from;
    Position const to = change->to;
    std::size_t const size = change->slice.size();
    map_overlays(std::span<document::Step const>(&*change, 1), next, cx);
    // Not a move of the writer's: the stored marks, the goal column and the view stay as they are.
    std::optional<document::Range> marked = marked_range();
    if (marked) {
        // The two ends lean opposite ways, so text inserted right at either edge of the marked
        // range falls inside it.
        marked = document::Range{across(marked->from, from, to, size, true), across(marked->to, from, to, size, false)};
    }
    selection_->carry({across(selection().anchor, from, to, size, false), across(selection().head, from, to, size, false)},
                     marked);
    // Rebased, not recorded: undo still takes back the writer's own edits, which must now apply to
    // a page that has this change in it.
    history_.rebase(*change);
    set_document(std::move(next), cx);
    // Carried a second time because the mapped positions may fall where no text can be, and
    // blocks() describes the new page only after set_document.
    selection_->carry({blocks().nearest_text_position(selection().anchor), blocks().nearest_text_position(selection().head)},
                     marked);
    cx.notify();
}

bool Editor::undo_latest(vorn::Context<Editor>& cx) { return restore(history_.undo_on(document_), cx); }

bool Editor::redo(vorn::Context<Editor>& cx) { return restore(history_.redo_on(document_), cx); }

bool Editor::restore(history::Outcome outcome, vorn::Context<Editor>& cx)
{
    // Nothing to do and a failed step both return false with the page unchanged; only the failure
    // is logged.
    if (std::holds_alternative<history::NothingToDo>(outcome)) {
        return false;
    }
    if (auto const* error = std::get_if<document::ReplaceError>(&outcome)) {
        util::log::error("editor::editing", "undo history no longer applies: {}", *error);
        return false;
    }
    auto& restored = std::get<history::Restored>(outcome);
    // Reads the restored document, so it must come before the move on the next line. Going around
    // apply keeps the undo or redo from being recorded as a new edit.
    map_overlays(restored.steps, restored.document, cx);
    set_document(std::move(restored.document), cx);
    select(restored.anchor, restored.head, cx);
    cx.emit(EditorEvent::Edited);
    return true;
}

}  // namespace editor
