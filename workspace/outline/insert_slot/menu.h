#pragma once

#include "vorn/base/focus.h"

// The insert menu's three entries: "Write blank", the continue entry and "Cancel".
namespace workspace::outline::insert_slot::menu {

struct MenuFocus {
    vorn::FocusHandle blank;
    vorn::FocusHandle continue_here;
    vorn::FocusHandle cancel;
};

}  // namespace workspace::outline::insert_slot::menu
