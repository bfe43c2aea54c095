// The ink tints of text the companion has just written.

#include "editor/fresh_ink.h"

#include <algorithm>

#include "editor/tinting.h"
#include "theme/easing.h"

namespace editor::fresh_ink {

namespace {

constexpr theme::Easing drying{0.2f, 0.0f, 0.0f, 1.0f};

// 0 while the ink holds, then easing to 1 (the text's own colour) over the fade; at once with
// reduced motion.
float dryness(vorn::Instant written, vorn::Instant now, bool reduced_motion)
{
    vorn::Instant const fade_start = written + hold;
    if (now < fade_start) {
        return 0.0f;
    }
    if (reduced_motion) {
        return 1.0f;
    }
    double const progress = std::chrono::duration<double>(now - fade_start).count() /
                            std::chrono::duration<double>(fade).count();
    return drying.ease(static_cast<float>(std::min(progress, 1.0)));
}

}  // namespace

std::vector<typography::TintedRange> fresh_ink_tints(std::span<Batch const> batches, blocks::Block const& block,
                                                     vorn::Instant now, vorn::Hsla ink, bool reduced_motion)
{
    using typography::Tint;
    std::vector<typography::TintedRange> tints;
    for (Batch const& batch : batches) {
        float const level = dryness(batch.written, now, reduced_motion);
        for (document::Range const& range : batch.ranges) {
            if (auto const bytes = block.text_range(range.from, range.to)) {
                tints.push_back({*bytes, Tint{Tint::Kind::Ink, ink, level}});
            }
        }
    }
    return tints;
}

}  // namespace editor::fresh_ink
