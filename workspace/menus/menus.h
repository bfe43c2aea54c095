#pragma once

#include <optional>
#include <string_view>

#include "api/ids.h"
#include "ui/context_menu.h"
#include "ui/motion/motion.h"

// The rows of the workspace's own menus. Each row dispatches a workspace command carrying the
// record's id to the workspace's focus; the commands run on their own after the menu closes.
namespace workspace::menus {

// The project menu is narrower than the kit's default: its rows are short.
inline constexpr float project_menu_width = 10.0f;

// Rename, Export (with the transfer notice), Delete, Duplicate, and Pin or Unpin.
ui::context_menu::BuildFn project_menu(api::projects::ProjectId project, bool pinned, std::optional<std::string_view> notice);
// Rename and, in the warning tone, Delete; on the open page Delete is the companion's target.
ui::context_menu::BuildFn page_menu(api::pages::PageId page, bool open_page);
// The project sidebar's title menu: only Rename.
ui::context_menu::BuildFn project_actions_menu(api::projects::ProjectId project);
// The library sidebar's New project menu: a new draft, or an import (with the transfer notice).
ui::context_menu::BuildFn new_project_menu(std::optional<std::string_view> notice);

// A project menu opened from the library home arrives faded, a little small and low, grown from
// its top-right corner, which sits at the button.
inline constexpr ui::motion::Pose project_menu_entrance{0.0f, 0.95f, 2.0f, ui::motion::Origin::TopRight};

}  // namespace workspace::menus
