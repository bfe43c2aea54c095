// The companion's menu actions, registered for the application.

#include "companion/figure/menu.h"

#include "vorn/input/action_registry.h"
#include "companion/afloat/afloat.h"

namespace workspace::vael::menu {

void register_actions() { vorn::register_actions<AskVael, ShowMemories, HideVael, StayOnTop, FollowMe, WatchMyVoice, ReadThisPage, WhereWasI,
                                                 afloat::OpenOrlith>(); }

}  // namespace workspace::vael::menu
