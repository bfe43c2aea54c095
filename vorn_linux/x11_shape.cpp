// Setting an overlay's input region through the SHAPE extension.

#include "vorn_linux/x11_shape.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "util/log.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {
namespace {

// A device-pixel edge clamped to what the X protocol carries, so a huge or negative rectangle
// cannot wrap around into a different area.
std::int16_t edge(float logical, float scale)
{
    float const value = std::round(logical * scale);
    if (!(value > std::numeric_limits<std::int16_t>::min())) {
        return std::numeric_limits<std::int16_t>::min();
    }
    return value >= std::numeric_limits<std::int16_t>::max() ? std::numeric_limits<std::int16_t>::max()
                                                             : std::int16_t(value);
}

}  // namespace

bool set_input_shape(xcb_connection_t* connection, std::uint32_t window,
                     std::optional<std::vector<vorn::Bounds<vorn::Pixels>>> const& region, float scale)
{
    auto const* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present) {
        static bool logged = false;
        if (!std::exchange(logged, true)) {
            util::log::warn(log_targets::overlay, "the X server has no SHAPE extension: overlays take every click");
        }
        return false;
    }
    if (!region) {
        // No mask: the input shape is the window's own again.
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangles;
        for (auto const& r : *region) {
            std::int16_t const left = edge(r.left().value, scale), top = edge(r.top().value, scale);
            std::int16_t const right = edge(r.right().value, scale), bottom = edge(r.bottom().value, scale);
            if (right > left && bottom > top) {
                rectangles.push_back({left, top, std::uint16_t(right - left), std::uint16_t(bottom - top)});
            }
        }
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0,
                             0, std::uint32_t(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
    return true;
}

}  // namespace vorn_linux
