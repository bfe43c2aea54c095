#pragma once

#include <vector>

#include "vorn/geometry/geometry.h"

namespace vorn {

inline bool covers(Bounds<ScaledPixels> const& outer, Bounds<ScaledPixels> const& inner)
{
    return outer.left() <= inner.left() && outer.top() <= inner.top() && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

inline float area(Bounds<ScaledPixels> const& r)
{
    return r.is_empty() ? 0.0f : r.size.width.value * r.size.height.value;
}

// What changed on screen as a few rectangles, not one: a typed character and the word count
// across the window would otherwise redraw all between them. One inside another adds nothing, one
// that holds others takes their place, two that nearly fill their union or whose union is small
// are joined, and while there are too many, the two whose union wastes least are joined.
class DamageRects {
public:
    static constexpr std::size_t most = 6;
    // In device pixels: two whose union fits in a square of this side are drawn as one.
    static constexpr float small_union = 48.0f;

    DamageRects() = default;
    // Keeps at most `limit` rectangles rather than `most`.
    explicit DamageRects(std::size_t limit) : limit_(limit) {}

    void add(Bounds<ScaledPixels> const& r);
    void add(DamageRects const& other);
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    std::vector<Bounds<ScaledPixels>> const& rects() const { return rects_; }
    // The smallest rectangle holding them all.
    Bounds<ScaledPixels> bounds() const;
    bool any_covers(Bounds<ScaledPixels> const& r) const;
    float area_sum() const;

private:
    void join_closest();

    std::size_t limit_ = most;
    std::vector<Bounds<ScaledPixels>> rects_;
};

}  // namespace vorn
