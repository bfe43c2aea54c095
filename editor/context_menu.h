#pragma once

#include <variant>

#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"

namespace editor::context_menu {

// The editor's context menu: closed; waiting for spelling guesses; or open. Replacing the state
// drops what it held: the pending task is cancelled, the open menu goes away.
struct Closed {};
struct Pending {
    vorn::Task<void> guesses;
};
struct Open {
    vorn::Point<vorn::Pixels> position;
    vorn::AnyEntity menu;
    vorn::Subscription dismissed;
};
using MenuState = std::variant<Closed, Pending, Open>;

}  // namespace editor::context_menu
