#pragma once

// The shell's modes as the workspace keeps them: whether the sidebar is open, the canvas's own
// sidebar, minimal mode, and the sidebar preview's state. The workspace's commands change them
// through these operations and then tell the views that follow them (the canvas, the panel beside
// the page, the open page) what changed.

#include <cstdint>
#include <optional>

#include "runtime/instant.h"

namespace workspace::shell {

// The open page's frame: with the sidebar, without it, or alone. Minimal mode wins.
enum class PageFrame : std::uint8_t { WithSidebar = 0, WithoutSidebar = 1, Minimal = 2 };

struct SidebarPreview {
    bool showing = false;
    // Kept hidden until the pointer next leaves the preview's area: the pointer resting where a
    // just-closed sidebar was must not bring the preview straight back.
    bool held_back = false;
    // When `showing` last changed, and how many times: each change slides the panel afresh.
    std::optional<runtime::Instant> started;
    std::uint64_t generation = 0;

    // The pointer entered (true) or left the preview's strip; whether `showing` changed, in which
    // case the caller redraws.
    bool hovered(bool over, runtime::Instant now);
    // The sidebar command hides the preview, and holds it back when it just closed the sidebar.
    void sidebar_toggled(bool sidebar_open);
};

struct Modes {
    bool sidebar_open = true;
    bool canvas_sidebar_open = false;
    bool minimal_mode = false;
    SidebarPreview preview;

    PageFrame page_frame() const;

    // The sidebar command: on the canvas only the canvas's flag flips; elsewhere the main flag does
    // and the preview resets. Whether it was the canvas's flag.
    bool toggle_sidebar(bool on_canvas);
    // Turns minimal mode over; whether it is now on (the workspace then closes the side panel).
    bool toggle_minimal_mode();

    // The pointer entered or left the preview's strip or panel.
    void preview_hovered(bool over, runtime::Instant now) { preview.hovered(over, now); }
};

}  // namespace workspace::shell
