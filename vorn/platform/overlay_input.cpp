// Whether a point falls in an overlay window's input region.

#include "vorn/platform/overlay_input.h"

#include <algorithm>

namespace vorn {

bool OverlayInput::inside(Point<Pixels> position) const
{
    if (!region_) {
        return true;
    }
    return std::any_of(region_->begin(), region_->end(), [&](Bounds<Pixels> const& r) { return r.contains(position); });
}

std::optional<bool> OverlayInput::follow_pointer(Point<Pixels> position, bool buttons_down)
{
    bool const now = inside(position) || (accepting_ && buttons_down);
    if (now == accepting_) {
        return std::nullopt;
    }
    accepting_ = now;
    return now;
}

}  // namespace vorn
