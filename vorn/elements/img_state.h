#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <utility>

#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"
#include "vorn/style/style.h"

namespace vorn {

class RenderImage;

// How long a picture may take before the element shows its loading element.
inline constexpr Duration image_loading_delay = std::chrono::milliseconds(200);

// What an image element with an id keeps from frame to frame.
struct ImgState {
    // The frame being shown.
    std::size_t frame_index = 0;
    // When the current frame's display time began; none while the image does not animate.
    std::optional<Instant> last_frame_time;
    // When the element first found its picture not ready, and the timer that redraws it once the
    // loading element is due; dropping the task cancels the timer.
    std::optional<std::pair<Instant, Task<void>>> started_loading;

    // Whether the loading element is due: more than the delay since loading started (a start
    // later than `now` counts as no time passed).
    bool loading_due(Instant now) const;
    // Clamps the frame to the image and, while `animating`, moves to the next frame once the
    // current one has shown for its delay; the time past the delay counts towards the next frame.
    // At most one frame is advanced per call.
    void advance(RenderImage const& image, Instant now, bool animating);
};

// A frame's delay (milliseconds as numerator and denominator) as a duration, to the nanosecond.
Duration frame_delay(std::pair<std::uint32_t, std::uint32_t> delay);

// The picture's size in logical pixels: the frame's pixels divided by the image's scale factor
// (an SVG rendered at twice its size lays out at its own size). 0 × 0 for a frame it lacks.
Size<Pixels> natural_image_size(RenderImage const& image, std::size_t frame_index);

// Fills the dimensions the style leaves open from the picture's natural size, keeping its aspect
// ratio against a dimension that is set in absolute units.
void fill_image_size(Style& style, Size<Pixels> natural, Pixels rem_size);

}  // namespace vorn
