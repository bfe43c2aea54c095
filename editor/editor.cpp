// The editor's construction, document, caret, selection and focus.

#include "editor/editor.h"

#include <algorithm>

#include "editor/accessible_state.h"
#include "editor/appearance.h"
#include "editor/commands/formatting.h"
#include "editor/companion_surface.h"
#include "editor/find_state.h"
#include "editor/kept_text.h"
#include "editor/layout_cache.h"
#include "editor/measured_view.h"
#include "editor/overlay_state.h"
#include "editor/pointer_state.h"
#include "editor/proposal_state.h"
#include "editor/scrollbar.h"
#include "editor/selection_state.h"
#include "editor/tint_state.h"
#include "editor/tools_state.h"
#include "editor/viewport.h"
#include "ui/focus_events.h"
#include "util/log.h"
#include "vorn/platform/display_geometry.h"
#include "vorn/window/frame_requests.h"
#include "vorn/window/window.h"

namespace editor {

// Sets up the editor and keeps its page, caret and scrollbar in step. A replaced document,
// including a change of alignment, goes through `set_document`, which rebuilds the blocks and then
// installs the page they were built from. Moves of the selection go through `select`, which asks
// for the reveal, restarts an active caret and requests a redraw. The caret's blink and the
// scrollbar's fade run as spawned tasks that hold the editor weakly, wake on a timer, and end once
// the editor can no longer be updated.
Editor::Editor(document::Document document, vorn::FocusHandle focus_handle)
    : document_(std::move(document)),
      focus_handle_(std::move(focus_handle)),
      kept_text_(std::make_shared<kept_text::KeptText>()),
      selection_(std::make_unique<SelectionState>()),
      viewport_(std::make_unique<Viewport>()),
      layouts_(std::make_unique<placement::LayoutCache>()),
      accessible_(std::make_unique<AccessibleState>()),
      pointer_(std::make_unique<PointerState>()),
      tools_(std::make_unique<ToolsState>()),
      find_(std::make_unique<FindState>()),
      overlays_(std::make_unique<OverlayState>()),
      tints_(std::make_unique<TintState>()),
      proposals_(std::make_unique<ProposalState>()),
      companion_(std::make_unique<CompanionSurface>())
{
}

// Defaulted here rather than in the header, which only names the state types: destroying a
// `unique_ptr` needs its type complete, and the includes above complete them.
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
    editor.subscriptions_.focus = ui::focus_events::after_focus(
        editor.focus_handle_, window, cx, [](Editor& self, vorn::Window&, vorn::Context<Editor>& cx) { self.on_focus(cx); });
    editor.subscriptions_.blur = ui::focus_events::after_blur(
        editor.focus_handle_, window, cx, [](Editor& self, vorn::Window&, vorn::Context<Editor>& cx) { self.on_blur(cx); });
    // The call is unforced, so a changed setting becomes an edit that can be undone, while a
    // notice that leaves the alignment alone only redraws.
    editor.subscriptions_.appearance = cx.observe_global<appearance::Appearance>([](Editor& self, vorn::Context<Editor>& cx) {
        self.follow_alignment(false, cx);
        // Redrawn whether or not the alignment changed: the column and the text follow the look.
        cx.notify();
    });
    // The blocks must be built first: the caret's start and `follow_alignment` both search them
    // for text.
    editor.blocks_.update(editor.document_.root());
    // A page that opens with a scene break starts the caret in the first block after it; a page of
    // scene breaks alone, or with no blocks, starts it at 0.
    auto const first_text = std::ranges::find_if(editor.blocks_.blocks, [](blocks::Block const& b) { return !b.is_scene_break(); });
    document::Position const start = first_text == editor.blocks_.blocks.end() ? 0 : first_text->start;
    editor.selection_->move(start, start);
    editor.applied_alignment_ = cx->global<appearance::Appearance>().text_align;
    // Forced because the line above has already made the two alignments equal; unforced, the call
    // would return at once and leave the text unaligned.
    editor.follow_alignment(true, cx);
    editor.check_spelling_soon(cx);
    return editor;
}

void Editor::set_document(document::Document next, vorn::Context<Editor>& cx)
{
    // Read before the update replaces the blocks, since the accessible state is told both the
    // change and the size it started from.
    std::size_t const old_size = blocks_.size();
    blocks::Change const change = blocks_.update(next.root());
    // The view stays on the same text.
    viewport_->follow_blocks(change);
    accessible_->edited(change, old_size);
    // Moved only after `update` has read its root. The search and the spelling pass come after,
    // once document and blocks agree again.
    document_ = std::move(next);
    ++revision_;
    find_again();
    check_spelling_soon(cx);
}

// The position is checked here because `select` takes its positions as given.
void Editor::place_caret(document::Position position, vorn::Context<Editor>& cx)
{
    if (!document::position::resolve(document_, position)) {
        return;
    }
    select(position, position, cx);
}

void Editor::select(document::Position anchor, document::Position head, vorn::Context<Editor>& cx)
{
    selection_->move(anchor, head);
    reveal(head);
    // `show_caret` also sets `active`, so without this test selecting in an unfocused editor would
    // start its caret blinking.
    if (caret_.active) {
        show_caret(cx);
    }
    cx.notify();
}

void Editor::on_focus(vorn::Context<Editor>& cx)
{
    caret_.active = true;
    show_caret(cx);
    cx.notify();
}

void Editor::on_blur(vorn::Context<Editor>& cx)
{
    // Only the caret changes on blur: the selection, the composition, tools and overlays stay.
    if (caret_.active) {
        // Dropping the task ends the blink, so no timer keeps waking for a caret that is out of
        // focus.
        caret_.blink.reset();
    }
    caret_.active = false;
    cx.notify();
}

// Assigning the new task drops the previous one, so a single loop blinks. With input at 0 and 300
// ms, the caret stays visible until 800 ms, hides, and returns at 1300 ms.
void Editor::show_caret(vorn::Context<Editor>& cx)
{
    // Every caret change restarts the visible phase, so a writer who keeps typing sees a steady
    // caret; it blinks only after half a period without input.
    caret_.blink = cx.spawn([](vorn::WeakEntity<Editor> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        while (true) {
            co_await cx.background_executor().timer(caret_half_period);
            auto alive = self.update(cx, [](Editor& editor, vorn::Context<Editor>& cx) {
                if (editor.caret_.active) {
                    editor.caret_.visible = !editor.caret_.visible;
                    // The phase flips even while tools stand in for the caret; only the redraw is
                    // spared.
                    if (!editor.viewport_->caret_stood_in()) {
                        cx.notify();
                    }
                }
            });
            if (!alive) {
                co_return;
            }
        }
    });
    caret_.active = true;
    caret_.visible = true;
}

void Editor::keep_scrollbar(vorn::Context<Editor>& cx)
{
    reveal_scrollbar(cx);
    cx.notify();
}

void Editor::reveal_scrollbar(vorn::Context<Editor>& cx)
{
    vorn::Instant const now = cx->background_executor().now();
    auto fade = cx.spawn([](vorn::WeakEntity<Editor> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(scrollbar_shown_for);
        // Starting from zero takes the first fade step as soon as the shown time is over. Each
        // step then writes the wait before the next into `next`, and none ends the loop.
        for (std::optional<vorn::Duration> next = vorn::Duration::zero(); next;) {
            if (*next > vorn::Duration::zero()) {
                co_await cx.background_executor().timer(*next);
            }
            auto alive = self.update(cx, [&](Editor& editor, vorn::Context<Editor>& cx) { next = editor.step_scrollbar_fade(cx); });
            if (!alive) {
                util::log::debug("editor::scrollbar", "the editor closed before its scrollbar faded");
                co_return;
            }
        }
    });
    pointer_->show_scrollbar(now, std::move(fade));
}

std::optional<vorn::Duration> Editor::step_scrollbar_fade(vorn::Context<Editor>& cx)
{
    // Returning none ends the loop in `reveal_scrollbar`, so nothing wakes while the scrollbar is
    // held or hovered.
    if (pointer_->scrollbar_grab() || pointer_->scrollbar_hovered()) {
        // Drawn fully until let go, which shows it again for its second.
        return std::nullopt;
    }
    vorn::App& app = cx;
    float const opacity = scrollbar::alpha(pointer_->scrollbar_shown_at(), false, app.background_executor().now(),
                                           app.reduced_motion);
    // Used as the wait when the editor has no window or the window cannot be updated.
    vorn::Duration interval = vorn::unrated_refresh_interval();
    bool shown = false;
    if (std::optional<vorn::WindowId> const window = app.entity_window(cx.entity_id())) {
        vorn::LiveOpacityKey const key = scrollbar::fade_key(cx.entity_id());
        auto const stepped = app.update_window_id<vorn::Window>(*window, [&](vorn::Window& w, vorn::App& app) {
            interval = vorn::refresh_interval(w, app);
            return w.show_live_opacity(key, opacity);
        });
        // False both when the window could not be updated and when it could not show the step;
        // either way a frame is requested below.
        shown = stepped && *stepped;
    }
    if (!shown) {
        // The frame on screen cannot show the step (another change waits to be drawn, or it holds
        // no thumb of this page's): a frame is built, which paints the thumb at the step's opacity.
        cx.notify();
    }
    // The step that reaches zero is still shown before the loop ends, so no faint thumb is left
    // behind.
    return opacity > 0.0f ? std::optional(interval) : std::nullopt;
}

void Editor::set_selection_tools(std::optional<selection_tools::SelectionTools> tools, vorn::Context<Editor>& cx)
{
    tools_->set_selection_tools(std::move(tools));
    cx.notify();
}

void Editor::set_caret_tools(std::optional<caret_tools::CaretTools> tools, vorn::Context<Editor>& cx)
{
    tools_->set_caret_tools(std::move(tools));
    cx.notify();
}

void Editor::follow_alignment(bool forced, vorn::Context<Editor>& cx)
{
    std::uint8_t const alignment = cx->global<appearance::Appearance>().text_align;
    if (!forced && alignment == applied_alignment_) {
        return;
    }
    // Noted before the edit is tried, so later notices with the same setting return above even
    // when this one changed nothing in the page.
    applied_alignment_ = alignment;
    // The range runs from the start of the first text block to the end of the last, leaving out
    // scene breaks at either end. Without any text it is 0 to 0.
    auto const first = std::ranges::find_if(blocks().blocks, [](blocks::Block const& b) { return !b.is_scene_break(); });
    auto const last = std::ranges::find_if(blocks().blocks.rbegin(), blocks().blocks.rend(),
                                           [](blocks::Block const& b) { return !b.is_scene_break(); });
    document::Position const from = first == blocks().blocks.end() ? 0 : first->start;
    document::Position const to = last == blocks().blocks.rend() ? 0 : last->text_end();
    // The setting is capped before the cast, so a stored 7 becomes 3 and no larger value reaches
    // the enum.
    auto const edit = commands::formatting::set_alignment(document_, from, to,
                                                          static_cast<document::TextAlign>(std::min<std::uint8_t>(alignment, 3)));
    if (!edit) {
        util::log::error("editor::editing", "the document could not be aligned: {}", edit.error().message());
        return;
    }
    // Nothing to change means no new revision, history entry or event.
    if (!*edit) {
        return;
    }
    document::Transaction const& transaction = (*edit)->transaction;
    // A new page takes the alignment as part of how it opens; only the writer's later change of
    // the setting is an edit to undo and to save.
    if (!forced) {
        // The same anchor and head are given as the selection before and after, since aligning
        // does not move it.
        history_.record(transaction, commands::HistoryKind::Standalone, selection().anchor, selection().head, selection().anchor,
                       selection().head, cx->background_executor().now());
        // Overlays are carried over while the old page is still installed, as `set_document`
        // leaves them and the selection untouched.
        map_overlays(transaction.steps(), transaction.doc(), cx);
    }
    set_document(transaction.doc(), cx);
    if (!forced) {
        // Sent once the new page is in place, so a subscriber that reads the editor finds the
        // aligned text.
        cx.emit(EditorEvent::Edited);
    }
    cx.notify();
}

}  // namespace editor
