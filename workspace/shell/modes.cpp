#include "workspace/shell/modes.h"

namespace workspace::shell {

PageFrame Modes::page_frame() const
{
    if (minimal_mode) {
        return PageFrame::Minimal;
    }
    return sidebar_open ? PageFrame::WithSidebar : PageFrame::WithoutSidebar;
}

bool Modes::toggle_sidebar(bool on_canvas)
{
    if (on_canvas) {
        canvas_sidebar_open = !canvas_sidebar_open;
        return true;
    }
    sidebar_open = !sidebar_open;
    preview = SidebarPreview{false, !sidebar_open};
    return false;
}

bool Modes::toggle_minimal_mode()
{
    minimal_mode = !minimal_mode;
    return minimal_mode;
}

void Modes::preview_hovered(bool over)
{
    if (!over) {
        preview = SidebarPreview{};
    } else if (!preview.held_back) {
        preview.showing = true;
    }
}

}  // namespace workspace::shell
