#include <cmath>
#include "editor/editor.h"

#include <utility>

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
    overlays.scan = scan_ ? &*scan_ : nullptr;
    overlays.ink = fresh_ink_.batches;
    overlays.draft = draft() ? &*draft() : nullptr;
    overlays.proposal = proposal_ ? &*proposal_ : nullptr;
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
                           &layouts_};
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
    return std::exchange(scroll_requests_, ScrollRequests{});
}

void Editor::scroll_by_wheel(float pixels, float scale_factor)
{
    float const asked = wheel_rest_ + pixels;
    float const moved = std::round(asked * scale_factor) / scale_factor;
    wheel_rest_ = asked - moved;
    scroll_anchor_.offset += moved;
}

void Editor::take_drawn(Drawn drawn, vorn::Context<Editor>& cx)
{
    top_inset_ = drawn.top_inset;
    scroll_anchor_ = drawn.scroll_anchor;
    scroll_requests_.keep_in_view = drawn.keep_in_view;
    frame_ = std::move(drawn.frame);
    drawn_frame_->frame = frame_;
    selection_rects_ = std::move(drawn.selection_rects);
    toolbar_zone_ = drawn.toolbar_zone;
    overlays_.frame_started();
    auto const previous = std::exchange(last_scroll_, scroll_anchor_);
    if (previous && *previous != scroll_anchor_) {
        keep_scrollbar(cx);
    }
}

}  // namespace editor
