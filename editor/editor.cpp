// The editor's construction, document, caret, selection and focus.

#include "editor/editor.h"

#include <algorithm>

#include "editor/appearance.h"
#include "editor/commands/formatting.h"
#include "editor/state.h"
#include "ui/focus_events.h"
#include "util/log.h"

namespace editor {

Editor::State::State(document::Document document_, vorn::FocusHandle focus_handle_)
    : document(std::move(document_)), focus_handle(std::move(focus_handle_))
{
}

Editor::Editor(document::Document document, vorn::FocusHandle focus_handle)
    : state_(std::make_unique<State>(std::move(document), std::move(focus_handle)))
{
}

Editor::Editor(Editor&&) noexcept = default;
Editor& Editor::operator=(Editor&&) noexcept = default;
Editor::~Editor() = default;

Editor Editor::create(document::Document document, vorn::Window& window, vorn::Context<Editor>& cx)
{
    // The manuscript is a tab stop: Tab and Shift-Tab bring the writer back to it from the
    // controls around the page.
    vorn::FocusHandle focus = cx->focus_handle();
    focus.set_tab_stop(true);
    Editor editor(std::move(document), std::move(focus));
    editor.state_->subscriptions.focus = ui::focus_events::after_focus(
        editor.state_->focus_handle, window, cx, [](Editor& self, vorn::Window&, vorn::Context<Editor>& cx) { self.on_focus(cx); });
    editor.state_->subscriptions.blur = ui::focus_events::after_blur(
        editor.state_->focus_handle, window, cx, [](Editor& self, vorn::Window&, vorn::Context<Editor>& cx) { self.on_blur(cx); });
    editor.state_->subscriptions.appearance = cx.observe_global<appearance::Appearance>([](Editor& self, vorn::Context<Editor>& cx) {
        self.follow_alignment(false, cx);
        // Redrawn whether or not the alignment changed: the column and the text follow the look.
        cx.notify();
    });
    editor.state_->blocks.update(editor.state_->document.root());
    auto const first_text = std::ranges::find_if(editor.state_->blocks.blocks, [](blocks::Block const& b) { return !b.is_scene_break(); });
    document::Position const start = first_text == editor.state_->blocks.blocks.end() ? 0 : first_text->start;
    editor.state_->selection.move(start, start);
    editor.state_->applied_alignment = cx->global<appearance::Appearance>().text_align;
    editor.follow_alignment(true, cx);
    editor.check_spelling_soon(cx);
    return editor;
}

void Editor::set_document(document::Document next, vorn::Context<Editor>& cx)
{
    blocks::Change const change = state_->blocks.update(next.root());
    // The view stays on the same text: a block before the change keeps its index, one the change
    // swallowed gives way to the first new block, and one after it moves with the blocks' count.
    if (state_->scroll_anchor.block >= change.old_end) {
        state_->scroll_anchor.block = state_->scroll_anchor.block + change.new_count - (change.old_end - change.first);
    } else if (state_->scroll_anchor.block >= change.first) {
        state_->scroll_anchor = {change.first, 0.0f};
    }
    state_->document = std::move(next);
    ++state_->revision;
    find_again();
    check_spelling_soon(cx);
}

void Editor::place_caret(document::Position position, vorn::Context<Editor>& cx)
{
    if (!document::position::resolve(state_->document, position)) {
        return;
    }
    select(position, position, cx);
}

void Editor::select(document::Position anchor, document::Position head, vorn::Context<Editor>& cx)
{
    state_->selection.move(anchor, head);
    reveal(head);
    if (state_->caret.active) {
        show_caret(cx);
    }
    cx.notify();
}

void Editor::on_focus(vorn::Context<Editor>& cx)
{
    state_->caret.active = true;
    show_caret(cx);
    cx.notify();
}

void Editor::on_blur(vorn::Context<Editor>& cx)
{
    // Only the caret changes on blur: the selection, the composition, tools and overlays stay.
    if (state_->caret.active) {
        state_->caret.blink.reset();
    }
    state_->caret.active = false;
    cx.notify();
}

void Editor::show_caret(vorn::Context<Editor>& cx)
{
    // Every caret change restarts the visible phase, so a writer who keeps typing sees a steady
    // caret; it blinks only after half a period without input.
    state_->caret.blink = cx.spawn([](vorn::WeakEntity<Editor> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        while (true) {
            co_await cx.background_executor().timer(caret_half_period);
            auto alive = self.update(cx, [](Editor& editor, vorn::Context<Editor>& cx) {
                if (editor.state_->caret.active) {
                    editor.state_->caret.visible = !editor.state_->caret.visible;
                    if (!editor.state_->caret_stood_in) {
                        cx.notify();
                    }
                }
            });
            if (!alive) {
                co_return;
            }
        }
    });
    state_->caret.active = true;
    state_->caret.visible = true;
}

void Editor::keep_scrollbar(vorn::Context<Editor>& cx)
{
    vorn::Instant const now = cx->background_executor().now();
    auto hide = cx.spawn([](vorn::WeakEntity<Editor> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(scrollbar_shown_for);
        // Only a redraw: the frame that is due computes the fade.
        auto alive = self.update(cx, [](Editor&, vorn::Context<Editor>& cx) { cx.notify(); });
        if (!alive) {
            util::log::debug("editor::scrollbar", "the editor closed before its scrollbar faded");
        }
    });
    state_->scrollbar_reveal.emplace(now, std::move(hide));
    cx.notify();
}

void Editor::set_selection_tools(std::optional<selection_tools::SelectionTools> tools, vorn::Context<Editor>& cx)
{
    state_->selection_tools = std::move(tools);
    cx.notify();
}

void Editor::set_caret_tools(std::optional<caret_tools::CaretTools> tools, vorn::Context<Editor>& cx)
{
    state_->caret_tools = std::move(tools);
    cx.notify();
}

void Editor::follow_alignment(bool forced, vorn::Context<Editor>& cx)
{
    std::uint8_t const alignment = cx->global<appearance::Appearance>().text_align;
    if (!forced && alignment == state_->applied_alignment) {
        return;
    }
    state_->applied_alignment = alignment;
    auto const first = std::ranges::find_if(blocks().blocks, [](blocks::Block const& b) { return !b.is_scene_break(); });
    auto const last = std::ranges::find_if(blocks().blocks.rbegin(), blocks().blocks.rend(),
                                           [](blocks::Block const& b) { return !b.is_scene_break(); });
    document::Position const from = first == blocks().blocks.end() ? 0 : first->start;
    document::Position const to = last == blocks().blocks.rend() ? 0 : last->text_end();
    auto const edit = commands::formatting::set_alignment(state_->document, from, to,
                                                          static_cast<document::TextAlign>(std::min<std::uint8_t>(alignment, 3)));
    if (!edit) {
        util::log::error("editor::editing", "the document could not be aligned: {}", edit.error().message());
        return;
    }
    if (!*edit) {
        return;
    }
    document::Transaction const& transaction = (*edit)->transaction;
    // A new page takes the alignment as part of how it opens; only the writer's later change of
    // the setting is an edit to undo and to save.
    if (!forced) {
        state_->history.record(transaction, commands::HistoryKind::Standalone, selection().anchor, selection().head, selection().anchor,
                       selection().head, cx->background_executor().now());
        map_overlays(transaction.steps(), transaction.doc(), cx);
    }
    set_document(transaction.doc(), cx);
    if (!forced) {
        cx.emit(EditorEvent::Edited);
    }
    cx.notify();
}

}  // namespace editor
