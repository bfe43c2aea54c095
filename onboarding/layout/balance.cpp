// The narrowest width at which a title keeps its number of lines.

#include "onboarding/layout/balance.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace onboarding::layout {

// Bisects between `max_width / n` and `max_width`, keeping `hi` at a width that was measured to
// need at most `n` lines, so the result never rests on an untested guess.
float balance(float max_width, std::function<std::size_t(float)> const& lines)
{
    std::size_t const n = lines(max_width);
    if (n < 2) {
        return max_width;
    }
    float hi = max_width;
    float lo = n <= std::numeric_limits<std::uint16_t>::max() ? max_width / static_cast<float>(n)
                                                             : max_width / std::numeric_limits<float>::max();
    // For two lines at 384, the range 192 to 384 shrinks to 0.75 wide.
    for (int step = 0; step < 8; ++step) {
        float const mid = (lo + hi) / 2;
        if (lines(mid) > n) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return std::ceil(hi);
}

}  // namespace onboarding::layout
