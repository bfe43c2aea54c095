#include "editor/editor.h"

#include "editor/typography.h"
#include "theme/theme.h"
#include "vorn/window/window.h"

namespace editor {

placement::Page Editor::page(vorn::Window& window, vorn::App& app)
{
    placement::Overlays overlays;
    overlays.anchor = selection.anchor;
    overlays.head = selection.head;
    overlays.marked = marked_range;
    overlays.scan = scan ? &*scan : nullptr;
    overlays.ink = fresh_ink.batches;
    overlays.draft = draft ? &*draft : nullptr;
    overlays.proposal = proposal ? &*proposal : nullptr;
    return placement::Page{blocks,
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
                                                      vorn::Window& window, vorn::App& app)
{
    return placement::place_block(page(window, app), index, column, top);
}

void Editor::settle_scroll(frame::Column const& column, vorn::Bounds<vorn::Pixels> viewport, vorn::Window& window,
                           vorn::App& app)
{
    scroll_anchor = placement::settle_scroll(page(window, app), column, scroll_anchor, viewport.size.height.value);
}

std::vector<frame::PlacedBlock> Editor::place(frame::Column const& column, float top, float height,
                                              vorn::Window& window, vorn::App& app)
{
    return placement::place(page(window, app), column, scroll_anchor, top, height);
}

std::optional<placement::RowAt> Editor::row_at(document::Position position, std::span<frame::PlacedBlock const> placed,
                                               frame::Column const& column, vorn::Window& window, vorn::App& app)
{
    return placement::row_at(page(window, app), position, placed, column);
}

}  // namespace editor
