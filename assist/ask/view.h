#pragma once

#include <cstddef>

#include "assist/ask/turns.h"
#include "vorn/element/element.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace assist::ask::view {

// One turn of an Ask card: its question, then the status line while it waits, the problem line
// once it failed (text that streamed before is not shown), or the answer in a selectable region
// of its own, so that a selection never runs from one answer into another.
vorn::AnyElement render_turn(Turn const& turn, std::size_t index, vorn::Window& window, vorn::App& app);

}  // namespace assist::ask::view
