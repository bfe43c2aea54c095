#pragma once

#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "spelling/spelling.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"

namespace ui::context_menu {
class ContextMenu;
}

namespace editor::context_menu {

// The editor's context menu: closed; waiting for spelling guesses; or open. Replacing the state
// drops what it held: the pending task is cancelled, the open menu goes away.
struct Closed {};
struct Pending {
    vorn::Task<void> guesses;
};
struct Open {
    vorn::Point<vorn::Pixels> position;
    vorn::Entity<ui::context_menu::ContextMenu> menu;
    vorn::Subscription dismissed;
};
using MenuState = std::variant<Closed, Pending, Open>;

// What the spell checker said of the word under the selection: its guesses in its own order, or
// why it could not say.
using Guesses = std::expected<std::vector<std::string>, spelling::SpellingError>;

// At most this many guesses head the menu.
inline constexpr std::size_t shown_guesses = 5;

// The menu's rows: the spelling rows when guesses were asked for, then the clipboard and selection
// commands, each dispatching the editor's own action.
ui::context_menu::ContextMenu rows(ui::context_menu::ContextMenu menu, std::optional<Guesses> const& guesses,
                                   bool has_selection);

}  // namespace editor::context_menu
