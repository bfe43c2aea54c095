#pragma once

#include <cstddef>
#include <functional>

namespace onboarding::layout {

// The narrowest width, to within eight halvings, at which a title keeps the number of lines it
// has at `max_width`, so a wrapped title does not leave a short last line. `lines(w)` is the
// number of visual lines of the title wrapped at w. A title of one line keeps `max_width` as it
// is; a measured width is rounded up to a whole pixel.
float balance(float max_width, std::function<std::size_t(float)> const& lines);

}  // namespace onboarding::layout
