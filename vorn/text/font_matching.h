#pragma once

// Choosing a face of a family for a requested style, weight and stretch by the font matching rules
// of CSS Fonts: stretch first, then style, then weight.

#include <cstddef>
#include <optional>
#include <span>

#include "vorn/style/text_style.h"

namespace vorn {

struct FaceProperties {
    FontStyle style = FontStyle::Normal;
    FontWeight weight = font_weight_normal;
    // 1.0 is normal width; 0.5 ultra-condensed, 2.0 ultra-expanded.
    float stretch = 1.0f;
    friend bool operator==(FaceProperties const&, FaceProperties const&) = default;
};

// The index of the best candidate; none only when there are no candidates.
std::optional<std::size_t> match_face(std::span<FaceProperties const> candidates, FaceProperties const& query);

}  // namespace vorn
