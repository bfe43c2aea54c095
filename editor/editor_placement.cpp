// Placing the page's blocks in the column and scrolling it.

#include "editor/editor.h"

#include <utility>

#include "editor/accessible_state.h"
#include "editor/overlay_state.h"
#include "editor/proposal_state.h"
#include "editor/tint_state.h"
#include "editor/viewport.h"
#include "editor/typography.h"
#include "theme/theme.h"
#include "vorn/window/window.h"

namespace editor {

// Gathers the editor's selection, marks, tints, draft and proposal with the theme, fonts and
// window metrics into a page, built anew for each placement call. The element's prepaint sets the
// order: it takes the scroll requests, settles the anchor, places blocks from it, and hands the
// finished frame back through take_drawn.
placement::Page Editor::page(float top_inset, vorn::Window& window, vorn::App& app)
{
    placement::Overlays overlays;
    overlays.anchor = selection().anchor;
    overlays.head = selection().head;
    overlays.marked = marked_range();
    // The scan, draft and proposal are lent as pointers into the editor's own state, null when
    // absent, so a Page must not be kept past a change to them.
    overlays.scan = tints_->scan() ? &*tints_->scan() : nullptr;
    overlays.ink = tints_->fresh_ink().batches;
    overlays.draft = draft() ? &*draft() : nullptr;
    overlays.proposal = proposal() ? &*proposal() : nullptr;
    return placement::Page{blocks(),
                           app.global<appearance::Appearance>(),
                           app.global<typography::EditorFonts>(),
                           theme::ActiveTheme::theme(app).palette(),
                           window.rem_size().value,
                           window.scale_factor(),
                           top_inset,
                           app.background_executor().now(),
                           app.reduced_motion,
                           overlays,
                           window.window_text_system(),
                           layouts_.get()};
}

frame::Column Editor::column(float left, float available_width, vorn::Window& window, vorn::App const& app) const
{
    return frame::Column::create(app.global<appearance::Appearance>(), window.rem_size().value, window.viewport_size(),
                                 left, available_width);
}

// Prepaint also calls this with top 0 to learn a block's extent: a scrollbar drag to 0.5 within a
// block 200 high becomes an anchor offset of 100.
std::optional<frame::PlacedBlock> Editor::place_block(std::size_t index, frame::Column const& column, float top,
                                                      float top_inset, vorn::Window& window, vorn::App& app)
{
    return placement::place_block(page(top_inset, window, app), index, column, top);
}

// Only the viewport's height is used. The returned anchor replaces the caller's, and prepaint
// settles and places again whenever a later step moves it.
frame::ScrollAnchor Editor::settle_scroll(frame::ScrollAnchor anchor, frame::Column const& column,
                                          vorn::Bounds<vorn::Pixels> viewport, float top_inset, vorn::Window& window,
                                          vorn::App& app)
{
    return placement::settle_scroll(page(top_inset, window, app), column, anchor, viewport.size.height.value);
}

std::vector<frame::PlacedBlock> Editor::place(frame::ScrollAnchor anchor, frame::Column const& column, float top,
                                              float height, float top_inset, vorn::Window& window, vorn::App& app)
{
    return placement::place(page(top_inset, window, app), column, anchor, top, height);
}

// The row is looked up among `placed`, so that must come from the current anchor, column and
// inset. Prepaint leaves the scroll alone when no row comes back.
std::optional<placement::RowAt> Editor::row_at(document::Position position, std::span<frame::PlacedBlock const> placed,
                                               frame::Column const& column, float top_inset, vorn::Window& window,
                                               vorn::App& app)
{
    return placement::row_at(page(top_inset, window, app), position, placed, column);
}

ScrollRequests Editor::take_scroll_requests()
{
    return viewport_->take_requests();
}

bool Editor::scroll_by_wheel(float pixels, float scale_factor)
{
    return viewport_->scroll_by_wheel(pixels, scale_factor);
}

void Editor::take_drawn(Drawn drawn, vorn::Context<Editor>& cx)
{
    bool const moved = viewport_->take_drawn(std::move(drawn));
    // Reads the frame from viewport_, so it must follow the call that moves `drawn` in there.
    accessible_->drew(viewport_->frame());
    // Comes before place_overlays, which records the annotation card's new bounds later in the
    // same prepaint.
    overlays_->frame_started();
    if (moved) {
        reveal_scrollbar(cx);
    }
}

}  // namespace editor
