#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "document/position.h"
#include "vorn/base/runtime.h"
#include "vorn/element/element.h"
#include "vorn/geometry/geometry.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace editor::passage {

// A passage held for an assist card while the card works on it.
struct Passage {
    document::Position from = 0;
    document::Position to = 0;
    std::shared_ptr<std::function<vorn::AnyElement(vorn::Window&, vorn::App&)>> card;
    // When the card first showed; empty while held and not yet shown.
    std::shared_ptr<std::optional<vorn::Instant>> entered;
};

// A held passage's card as a frame shows it.
struct ShownCard {
    std::shared_ptr<std::function<vorn::AnyElement(vorn::Window&, vorn::App&)>> card;
    // When the card was first placed, shared with the held passage so the entry runs once.
    std::shared_ptr<std::optional<vorn::Instant>> shown_at;
    // The union of the passage's rectangles; a column-wide line at the element's top or bottom
    // when the passage lies outside the placed blocks.
    vorn::Bounds<vorn::Pixels> anchor;
    float column_right = 0.0f;
    float bounds_right = 0.0f;
};

}  // namespace editor::passage
