#pragma once

// A low button with a text label between optional leading and trailing icons, for tool bars; a
// set of them can act as exclusive choices through `selected`.

#include <optional>

#include "theme/palette.h"
#include "ui/control_size.h"
#include "ui/icon/icon_name.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace ui::tool_button {

struct ToolButtonColours {
    std::optional<vorn::Hsla> rest;
    vorn::Hsla text;
    std::optional<vorn::Hsla> hover;
    vorn::Hsla hover_text;
    std::optional<vorn::Hsla> pressed;
    friend bool operator==(ToolButtonColours const&, ToolButtonColours const&) = default;
};

struct ToolButton {
    ToolButton(vorn::ElementId id, util::SharedString label) : label(std::move(label)), id(std::move(id)) {}

    std::optional<press::ClickHandler> on_click;
    util::SharedString label;
    vorn::ElementId id;
    std::optional<icon::IconName> leading_icon;
    std::optional<icon::IconName> trailing_icon;
    ControlSize size = ControlSize::Small;
    std::optional<bool> selected;
    std::optional<bool> expanded;
    bool primary = false;
    bool dark = false;
    bool marker = false;
    bool disabled = false;

    ToolButtonColours colours(theme::Palette const& palette) const;
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::tool_button
