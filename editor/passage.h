#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "document/position.h"
#include "vorn/base/runtime.h"
#include "vorn/element/element.h"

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

}  // namespace editor::passage
