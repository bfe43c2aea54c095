#pragma once

#include <vector>

#include "vorn/platform/app_menu.h"

namespace vorn {
class App;
}

// The application menus: six menus of named commands. The desktop has no menu bar to put them in,
// so the platform keeps them as a model and the window's menu button shows them.
namespace orlith::menus {

// "Search Writing…" is listed only while workspace search is offered.
std::vector<vorn::Menu> application_menus(vorn::App const& app);

}  // namespace orlith::menus
