// Where an input method's candidate window goes.

#include "vorn_linux/input_method/candidate_spot.h"

#include <algorithm>
#include <cmath>

#include "vorn/input/platform_window_input.h"
#include "vorn/window_input/input_handler.h"

namespace vorn_linux {
namespace {

// Turns a text caret into the point for a candidate window. One function asks the window's input
// handler for the caret's rectangle, the other scales its bottom-left corner to 16-bit device
// coordinates.
std::int16_t to_coordinate(float device_pixels)
{
    if (std::isnan(device_pixels)) {
        return 0;
    }
    // Clamping comes before the cast because converting an out-of-range float is undefined: 40000
    // becomes 32767.
    return static_cast<std::int16_t>(std::clamp(std::round(device_pixels), -32768.0f, 32767.0f));
}

}  // namespace

CandidateSpot candidate_spot(vorn::Bounds<vorn::Pixels> caret, float scale_factor)
{
    return {to_coordinate(caret.origin.x.value * scale_factor),
            to_coordinate((caret.origin.y + caret.size.height).value * scale_factor)};
}

std::optional<vorn::Bounds<vorn::Pixels>> caret_bounds(vorn::PlatformWindowInput& window)
{
    // Taking the handler removes it from the window, so every path past the null check must reach
    // the line that puts it back.
    auto handler = window.take_input_handler();
    if (!handler) {
        return std::nullopt;
    }
    std::optional<vorn::Bounds<vorn::Pixels>> bounds;
    if (auto const selection = handler->selected_text_range(false)) {
        std::size_t const caret = selection->reversed ? selection->range.start : selection->range.end;
        bounds = handler->bounds_for_range({caret, caret});
    }
    // A handler installed during the questions gives way to the one that was asked.
    window.set_input_handler(std::move(handler));
    return bounds;
}

}  // namespace vorn_linux
