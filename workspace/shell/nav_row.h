#pragma once

// The rows of the sidebars. `row_frame` is the look every sidebar row shares (height, rounding,
// type, cursor and the hover and selected fills); `NavRow` is a whole navigation row on it: an
// icon, a label cut short when too long, and what the caller puts at its end.

#include <optional>
#include <string_view>
#include <utility>

#include "theme/theme.h"
#include "ui/icon/icon_name.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace workspace::shell {

// The sidebar rows' colours in the theme in force. A translucent sidebar takes fills that let its
// material show through; the text stays the same.
struct RowColours {
    vorn::Hsla text;
    vorn::Hsla hover;
    vorn::Hsla selected;
    friend bool operator==(RowColours const&, RowColours const&) = default;
};
RowColours row_colours(theme::Theme const& theme);

// A sidebar row's container: full width, 1.75 rem high, the selected fill when `selected`, else
// the hover fill under the pointer. The caller adds the children and the click handler.
vorn::Div row_frame(vorn::ElementId id, bool selected, vorn::App& app);

struct NavRow {
    NavRow(vorn::ElementId id, util::SharedString label, ui::icon::IconName icon)
        : id(std::move(id)), label(std::move(label)), icon(icon)
    {
    }

    vorn::ElementId id;
    util::SharedString label;
    ui::icon::IconName icon;
    bool selected = false;
    // Without one, the row shows its hover fill and does nothing when pressed.
    std::optional<ui::press::ClickHandler> on_click;
    std::optional<vorn::AnyElement> trailing;
    // The companion target's name and what it is told the row does.
    std::optional<std::pair<std::string_view, std::string_view>> target;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace workspace::shell
