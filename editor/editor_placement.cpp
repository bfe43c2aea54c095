// Placing the page's blocks in the column and scrolling it.

#include <cmath>
#include "editor/editor.h"

#include <utility>

#include "editor/state.h"
#include "editor/typography.h"
#include "theme/theme.h"
#include "vorn/window/window.h"

namespace editor {

placement::Page Editor::page(float top_inset, vorn::Window& window, vorn::App& app)
{
    placement::Overlays overlays;
    overlays.anchor = selection().anchor;
    overlays.head = selection().head;
    overlays.marked = marked_range();
    overlays.scan = state_->scan ? &*state_->scan : nullptr;
    overlays.ink = state_->fresh_ink.batches;
    overlays.draft = draft() ? &*draft() : nullptr;
    overlays.proposal = state_->proposal ? &*state_->proposal : nullptr;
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
                           &state_->layouts};
}

frame::Column Editor::column(float left, float available_width, vorn::Window& window, vorn::App const& app) const
{
    return frame::Column::create(app.global<appearance::Appearance>(), window.rem_size().value, window.viewport_size(),
                                 left, available_width);
}

std::optional<frame::PlacedBlock> Editor::place_block(std::size_t index, frame::Column const& column, float top,
                                                      float top_inset, vorn::Window& window, vorn::App& app)
{
    return placement::place_block(page(top_inset, window, app), index, column, top);
}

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

std::optional<placement::RowAt> Editor::row_at(document::Position position, std::span<frame::PlacedBlock const> placed,
                                               frame::Column const& column, float top_inset, vorn::Window& window,
                                               vorn::App& app)
{
    return placement::row_at(page(top_inset, window, app), position, placed, column);
}

ScrollRequests Editor::take_scroll_requests()
{
    return std::exchange(state_->scroll_requests, ScrollRequests{});
}

void Editor::scroll_by_wheel(float pixels, float scale_factor)
{
    float const asked = state_->wheel_rest + pixels;
    float const moved = std::round(asked * scale_factor) / scale_factor;
    state_->wheel_rest = asked - moved;
    state_->scroll_anchor.offset += moved;
}

void Editor::take_drawn(Drawn drawn, vorn::Context<Editor>& cx)
{
    state_->top_inset = drawn.top_inset;
    state_->scroll_anchor = drawn.scroll_anchor;
    state_->scroll_requests.keep_in_view = drawn.keep_in_view;
    state_->frame = std::move(drawn.frame);
    state_->drawn_frame->frame = state_->frame;
    state_->selection_rects = std::move(drawn.selection_rects);
    state_->toolbar_zone = drawn.toolbar_zone;
    state_->caret_stood_in = drawn.caret_stood_in;
    state_->overlays.frame_started();
    auto const previous = std::exchange(state_->last_scroll, state_->scroll_anchor);
    if (previous && *previous != state_->scroll_anchor) {
        keep_scrollbar(cx);
    }
}

}  // namespace editor
