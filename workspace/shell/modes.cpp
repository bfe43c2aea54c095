// The shell's modes.

#include "workspace/shell/modes.h"

namespace workspace::shell {

// Flips the sidebar, canvas and minimal flags and runs the preview's state, where closing the
// sidebar sets held_back and the pointer leaving clears it.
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
    preview.sidebar_toggled(sidebar_open);
    return false;
}

bool Modes::toggle_minimal_mode()
{
    minimal_mode = !minimal_mode;
    return minimal_mode;
}

bool SidebarPreview::hovered(bool over, runtime::Instant now)
{
    // After the sidebar closes under the pointer, hovered(true) shows nothing; hovered(false)
    // lifts the hold, and the next hovered(true) shows the preview.
    bool const wanted = over && !held_back;
    if (!over) {
        held_back = false;
    }
    if (showing == wanted) {
        return false;
    }
    showing = wanted;
    started = now;
    ++generation;
    return true;
}

void SidebarPreview::sidebar_toggled(bool sidebar_open)
{
    showing = false;
    held_back = !sidebar_open;
}

}  // namespace workspace::shell
