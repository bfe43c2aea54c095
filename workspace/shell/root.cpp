// The workspace's root element.

#include "workspace/shell/root.h"

#include "ui/focus.h"

namespace workspace::shell {

vorn::Div root_element(vorn::FocusHandle const& focus, vorn::Window& window, vorn::App& app)
{
    // Targets drawn in this frame replace the last frame's, so it starts before any child renders.
    ui::vael_target::VaelTargets::next_frame(window, app);
    // Tab and Shift-Tab that no control took move along the window's tab order. The workspace
    // holds the focus itself when no control does: a group of its own then, so that assistive
    // technology has a focused node to read rather than the whole window.
    return ui::focus_navigation(vorn::div()
                                    .id("workspace")
                                    .role(vorn::A11yRole::Group)
                                    .aria_label("Workspace")
                                    .relative()
                                    .size_full()
                                    .track_focus(focus));
}

vorn::Div add_overlays(vorn::Div root, Overlays overlays)
{
    auto add = [&](std::optional<vorn::AnyElement>& element) {
        if (element) {
            root = std::move(root).child(std::move(*element));
        }
    };
    add(overlays.transfer_banner);
    add(overlays.companion);
    for (vorn::AnyElement& menu : overlays.menus) {
        root = std::move(root).child(std::move(menu));
    }
    add(overlays.feedback);
    add(overlays.search);
    add(overlays.transfer_unavailable);
    add(overlays.transfer_dialog);
    add(overlays.confirmation);
    return root;
}

}  // namespace workspace::shell
