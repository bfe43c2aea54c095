#pragma once

// The normal workspace screen: the sidebar whose width animates open and closed, the content
// column beside it, the title bar's controls and, in minimal mode, the way out of it. The workspace
// hands in what it knows (the place's kind, its flags, the history) and the views it owns already
// built, so the frame decides only the layout and the wiring.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "ui/motion/motion.h"
#include "ui/press.h"
#include "vorn/elements/div.h"
#include "workspace/shell/title_bar.h"

namespace workspace::writing_view::header {
struct WindowButtonsReach;
}  // namespace workspace::writing_view::header

namespace workspace::shell {

// The kind of the current place, as the frame draws it.
enum class Where : std::uint8_t { Library, Project, Page, Canvas, Settings, WritingRecord };

// The sidebar's motion: 260 ms along the toggles' curve.
inline constexpr ui::motion::Timing sidebar_timing{{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(260)};
inline constexpr float sidebar_width = 18.0f;

struct FrameState {
    Where where = Where::Library;
    bool sidebar_open = true;
    bool canvas_sidebar_open = false;
    bool minimal_mode = false;
    // The open page's writing view exists: minimal mode needs it.
    bool writing_view = false;
    bool can_go_back = false;
    bool can_go_forward = false;
    // The search feature is on for this run.
    bool search_enabled = false;
};

// The left edge of the sidebar's search button in the title-bar band, in pixels: after the
// window's own controls at the top left, as far as `reach` says they go.
float search_left(float rem, writing_view::header::WindowButtonsReach const* reach);

// In minimal mode the page is alone: the place is a page, the flag is set and the view exists.
bool minimal(FrameState const& state);

// The key the sidebar's transition runs under and whether it heads open; none in minimal mode.
struct SidebarTarget {
    std::string_view key;
    bool open = false;
};
std::optional<SidebarTarget> sidebar_target(FrameState const& state);

// What the companion is told the sidebar toggle opens.
std::string_view sidebar_description(Where where);

// The workspace's parts the frame places, built by the workspace for this frame.
struct FrameParts {
    // The library sidebar or the project's, already inside `sidebar_frame`.
    std::function<vorn::AnyElement()> navigation;
    // The settings sidebar's way back and its sections.
    std::function<vorn::AnyElement()> settings_navigation;
    // The account control, already a companion target; asked once per sidebar drawn.
    std::function<vorn::AnyElement()> account_control;
    // Draws the title bar's navigation where it is held; absent, the frame draws it in place.
    std::function<vorn::AnyElement(title_bar::TitleBarControls)> navigation_controls;
    // The place's view for the content column; none draws an empty column.
    std::optional<vorn::AnyElement> content;
    ui::press::ClickHandler on_back;
    ui::press::ClickHandler on_forward;
    ui::press::ClickHandler on_toggle_sidebar;
    ui::press::ClickHandler on_exit_minimal;
    ui::press::ClickHandler on_go_to_library;
    // On the library with the sidebar closed: the strip along the left edge that brings the
    // sidebar in, and the floating sidebar while it is in or sliding out.
    std::function<vorn::AnyElement()> preview_strip;
    std::function<std::optional<vorn::AnyElement>()> preview_panel;
};

// The fixed-width column a sidebar's contents go in, with room at its top for the title bar's
// controls; the frame animates the width around it, so the contents never reflow.
vorn::Div sidebar_frame();

// Adds the frame's children (and its insets) to the root container.
vorn::Div render_frame(vorn::Div root, FrameState const& state, FrameParts parts, vorn::Window& window, vorn::App& app);

}  // namespace workspace::shell
