#pragma once

#include <functional>

namespace vorn {
class App;
}

// The one writer of what this computer keeps (settings, zoom, the window's place). Every write
// runs on the background executor, one after another in the order they were asked for, so of two
// quick changes the later value is always the one that stays.
namespace orlith::keeping {

void in_order(vorn::App& app, std::move_only_function<void()> write);

}  // namespace orlith::keeping
