// The companion's menu actions, registered for the application.

#include "workspace/vael/figure/menu.h"

#include "vorn/input/action_registry.h"
#include "workspace/vael/afloat/afloat.h"

namespace workspace::vael::menu {

void register_actions() { vorn::register_actions<AskVael, ShowMemories, HideVael, StayOnTop, FollowMe, WatchMyVoice, ReadThisPage, WhereWasI,
                                                 afloat::OpenOrlith>(); }

}  // namespace workspace::vael::menu
