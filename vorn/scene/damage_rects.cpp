// A frame's damage as a few rectangles, joined while there are too many.

#include "vorn/scene/damage_rects.h"

#include <algorithm>
#include <limits>

namespace vorn {

void DamageRects::add(Bounds<ScaledPixels> const& r)
{
    if (r.is_empty() || any_covers(r)) {
        return;
    }
    std::erase_if(rects_, [&](Bounds<ScaledPixels> const& held) { return covers(r, held); });
    // Two that nearly fill their union (they overlap, touch or lie a pixel apart) are one, and so
    // are two whose union is small both ways: each rectangle is a pass of its own, which on a
    // software renderer costs more than drawing a few thousand pixels again. A typed character and
    // the caret's old and new place, a glyph's advance apart, draw as one rectangle rather than
    // three. A thin edge the page's height stays apart from the corner beside it.
    for (auto held = rects_.begin(); held != rects_.end(); ++held) {
        Bounds<ScaledPixels> const joined = held->union_with(r);
        float const union_area = area(joined);
        bool const small = joined.size.width.value <= small_union && joined.size.height.value <= small_union;
        if (small || union_area - area(*held) - area(r) <= union_area / 8.0f) {
            rects_.erase(held);
            add(joined);
            return;
        }
    }
    rects_.push_back(r);
    while (rects_.size() > limit_) {
        join_closest();
    }
}

void DamageRects::add(DamageRects const& other)
{
    for (auto const& r : other.rects_) {
        add(r);
    }
}

Bounds<ScaledPixels> DamageRects::bounds() const
{
    if (rects_.empty()) {
        return {};
    }
    Bounds<ScaledPixels> all = rects_.front();
    for (auto const& r : rects_) {
        all = all.union_with(r);
    }
    return all;
}

bool DamageRects::any_covers(Bounds<ScaledPixels> const& r) const
{
    return std::any_of(rects_.begin(), rects_.end(), [&](Bounds<ScaledPixels> const& held) { return covers(held, r); });
}

float DamageRects::area_sum() const
{
    float sum = 0.0f;
    for (auto const& r : rects_) {
        sum += area(r);
    }
    return sum;
}

void DamageRects::join_closest()
{
    std::size_t best_i = 0, best_j = 1;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        for (std::size_t j = i + 1; j < rects_.size(); ++j) {
            float const waste = area(rects_[i].union_with(rects_[j])) - area(rects_[i]) - area(rects_[j]);
            if (waste < best) {
                best = waste;
                best_i = i;
                best_j = j;
            }
        }
    }
    Bounds<ScaledPixels> const joined = rects_[best_i].union_with(rects_[best_j]);
    rects_.erase(rects_.begin() + std::ptrdiff_t(best_j));
    rects_.erase(rects_.begin() + std::ptrdiff_t(best_i));
    add(joined);
}

}  // namespace vorn
