// Registering the two theme actions with the application.

#include "theme/actions.h"

#include "vorn/input/action_registry.h"

namespace theme {

void register_actions() { vorn::register_actions<SetTheme, SetTranslucentSidebar>(); }

}  // namespace theme
