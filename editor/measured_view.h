#pragma once

#include <optional>
#include <unordered_set>

#include "vorn/app/app.h"
#include "vorn/element/view.h"
#include "vorn/geometry/geometry.h"
#include "vorn/layout/layout_id.h"
#include "vorn/style/text_style.h"

namespace vorn {
class Window;
}

// A view the page draws at the size of its content: the writing view's title above the first
// block and its checks in the corner. The page needs that size every frame to place itself, but
// what the view shows changes far more rarely than the page: it is measured (built and laid out)
// again only once it, or an entity it read, was notified, the window refreshes, or the room it is
// given changed, and is drawn as a cached view of that size, which a keystroke elsewhere on the
// page draws from its last output, and which nothing builds while it is off screen.
namespace editor::measured_view {

class MeasuredView {
public:
    explicit MeasuredView(vorn::AnyView const& view) : view_(view.downgrade()) {}

    vorn::EntityId entity_id() const { return view_.entity_id(); }
    // The view's size in `space`; none once its entity is gone. The page counts as reading what
    // the view read when it was measured: a change to it measures it again, and places the page
    // again around the new size.
    std::optional<vorn::Size<vorn::Pixels>> size(vorn::Size<vorn::AvailableSpace> space, vorn::Window& window, vorn::App& app);
    // The view drawn at the size last measured.
    std::optional<vorn::AnyElement> element() const;
    // Measured afresh next time: for a view not drawn, whose changes the page no longer follows.
    void forget() { measured_.reset(); }

private:
    struct Measured {
        vorn::Size<vorn::AvailableSpace> space;
        float rem = 0.0f;
        float scale_factor = 0.0f;
        vorn::Size<vorn::Pixels> viewport;
        vorn::TextStyle text_style;
        vorn::Size<vorn::Pixels> size;
        std::unordered_set<vorn::EntityId> reads;
    };

    vorn::AnyWeakView view_;
    std::optional<Measured> measured_;
};

}  // namespace editor::measured_view
