#pragma once

// The assist features' tools the editor shows at the selection and at the caret.

#include <cstdint>
#include <functional>
#include <memory>

#include "vorn/base/focus.h"
#include "vorn/element/element.h"
#include "vorn/geometry/geometry.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace editor::selection_tools {

// Where the toolbar goes: above the selection pointing down, or below it pointing up.
enum class Placement : std::uint8_t { Above, Below };

struct SelectionTools {
    std::shared_ptr<std::function<vorn::AnyElement(Placement, vorn::Window&, vorn::App&)>> render;
    // While focus is inside the toolbar it stays shown, although the editor is not focused.
    vorn::FocusHandle focus;
};

// The toolbar in its entering motion: it fades in while rising 4 px into place. The motion's start
// lives in the element state of one id, so it plays again only when the toolbar comes back after
// a frame without it. `skip` (reduced motion) draws it in place at once.
vorn::AnyElement entering(vorn::AnyElement toolbar, bool skip);

}  // namespace editor::selection_tools

namespace editor::caret_tools {

// The caret bar and the editor's bounds this frame, in window coordinates.
struct CaretSpot {
    vorn::Bounds<vorn::Pixels> caret;
    vorn::Bounds<vorn::Pixels> bounds;
};

struct CaretTools {
    std::shared_ptr<std::function<vorn::AnyElement(CaretSpot, vorn::Window&, vorn::App&)>> render;
    vorn::FocusHandle focus;
};

}  // namespace editor::caret_tools
