#pragma once

#include <cstdint>

#include "vorn/scene/image.h"

namespace workspace::chat::attachments {

// `picture` resampled to width × height: each target pixel is the alpha-weighted mean of the source
// pixels under it (at least the nearest one), which shrinks without aliasing and grows by repeating.
vorn::ImageFrame thumbnail(vorn::ImageFrame const& picture, std::uint32_t width, std::uint32_t height);

}  // namespace workspace::chat::attachments
