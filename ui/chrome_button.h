#pragma once

// A small square icon button of the window's chrome: the title bar and the sidebars. Its fills
// follow the sidebar's look unless it sits on the content area, and its icon brightens under the
// pointer.

#include <optional>

#include "theme/theme.h"
#include "ui/control_size.h"
#include "ui/icon/icon_name.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace ui::chrome_button {

struct ChromeColours {
    vorn::Hsla hover;
    vorn::Hsla pressed;
    vorn::Hsla icon;
    friend bool operator==(ChromeColours const&, ChromeColours const&) = default;
};

struct ChromeButton {
    ChromeButton(vorn::ElementId id, util::SharedString label, icon::IconName icon) : label(std::move(label)), id(std::move(id)), icon(icon) {}

    std::optional<press::ClickHandler> on_click;
    util::SharedString label;
    vorn::ElementId id;
    icon::IconName icon;
    ControlSize size = ControlSize::Small;
    bool on_content = false;
    bool selected = false;
    bool disabled = false;
    // What assistive technology reads of a button that opens something (a menu, a popup) or that
    // shows and hides a panel; unset for a plain button.
    std::optional<bool> expanded;
    std::optional<bool> pressed;
    // Shown under the pointer and read as the button's description, also while it is disabled,
    // where it says why.
    std::optional<util::SharedString> tooltip;

    ChromeColours colours(theme::Theme const& theme) const;
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::chrome_button
