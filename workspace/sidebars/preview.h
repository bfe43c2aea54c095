#pragma once

#include <chrono>

#include "runtime/instant.h"
#include "workspace/shell/modes.h"

// The library sidebar floating over the home while the sidebar is closed: brought in by the
// pointer at the window's left edge and slid out when it leaves.
namespace workspace::sidebars::preview {

inline constexpr float strip_rems = 1.5f;
inline constexpr float panel_rems = 18.0f;
inline constexpr std::chrono::milliseconds slide_time{260};

// The panel in one frame: whether it is drawn, how far in it is (0 off-screen and clear, 1 in
// place and opaque), and whether it is still moving.
struct Slide {
    bool drawn = false;
    float in = 0.0f;
    bool moving = false;
};

Slide slide(shell::SidebarPreview const& preview, runtime::Instant now, bool reduced_motion);

}  // namespace workspace::sidebars::preview
