#pragma once

#include <optional>
#include <string_view>

#include "ui/icon/icon_name.h"
#include "util/shared_string.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"

namespace theme {
struct Theme;
}  // namespace theme

// The blocks the toolbar's menus are built of, all in the dark palette: the surface, its rows,
// the trigger a menu hangs from, the placements below a trigger and beside a parent, and the
// press tracking that closes the open menu when the writer presses anywhere else.
namespace assist::writing_tools {
class WritingTools;
}  // namespace assist::writing_tools

namespace assist::writing_tools::menu {

// A surface whose controls never take the focus: the page (or the composer's field) keeps it,
// and with it the selection the toolbar stands by.
vorn::Div keeps_focus(vorn::Div surface);

// A surface that reports presses outside itself to the tools and claims those inside.
vorn::Div tracks_presses(vorn::Div surface, vorn::Context<WritingTools>& cx);

// The menu surface in the menu type, press-tracked; the caller adds the rows.
vorn::Div menu_surface(std::string_view id, util::SharedString label, vorn::Context<WritingTools>& cx);

// A row of a menu: no children and no click of its own.
vorn::Div row(std::string_view id, util::SharedString label);

// A row with an optional icon and its label, shown selected when `selected` holds.
vorn::Div menu_item(std::string_view id, util::SharedString label, std::optional<ui::icon::IconName> icon,
                    std::optional<bool> selected, vorn::App& app);

}  // namespace assist::writing_tools::menu

namespace assist::writing_tools {

// A container a menu hangs from; a press on it counts as inside, so the button's own click
// decides what becomes of its menu.
vorn::Div trigger(std::string_view id, vorn::Context<WritingTools>& cx);

// The menu under its trigger, entering over 220 ms unless `instant`.
vorn::AnyElement below(std::string_view motion_id, vorn::AnyElement menu, bool instant);

// A submenu at the right edge of its parent, `top` rems down.
vorn::AnyElement beside(vorn::AnyElement submenu, float top, vorn::App& app);

// Two controls with a divider between them that hides while the pointer is over the pair.
vorn::AnyElement pair(std::string_view id, vorn::AnyElement first, vorn::AnyElement second, vorn::Hsla divider);

}  // namespace assist::writing_tools
