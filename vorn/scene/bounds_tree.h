#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "vorn/geometry/geometry.h"

namespace vorn {

// Hands out draw orders: each inserted rectangle gets one more than the highest order among the
// rectangles already inserted this frame that it overlaps, or 1 when it overlaps none. It only
// grows during a frame and is cleared between frames. `U` is a length unit over a float.
//
// Overlap is strict (rectangles that only share an edge do not overlap), and coordinates compare
// by their total order (minus zero below plus zero, NaN at the ends), as keys. How the rectangles
// are filed only decides how fast an answer comes (bounds_tree.cpp); the answer is always the
// highest order among all the rectangles a query overlaps.
template <typename U>
class BoundsTree {
public:
    BoundsTree();
    ~BoundsTree();
    BoundsTree(BoundsTree const& other);
    BoundsTree& operator=(BoundsTree const& other);
    BoundsTree(BoundsTree&& other) noexcept;
    BoundsTree& operator=(BoundsTree&& other) noexcept;

    std::uint32_t insert(Bounds<U> const& b);

    // Inserts a block of rectangles whose first covers all the others, the i-th lying `rises[i]`
    // orders above the first (`rises[0]` is 0), and returns the first one's order: what inserting
    // them one by one would give, since whatever overlaps a later one overlaps the first. A scene
    // replaying a cached view's output knows its block this way (see `Scene::replay`), and only
    // the first one is queried.
    std::uint32_t insert_block(std::span<Bounds<U> const> block, std::span<std::uint32_t const> rises);

    // The highest order among the rectangles `b` overlaps; 0 when it overlaps none.
    std::uint32_t highest(Bounds<U> const& b) const;

    // Enters a rectangle with an order the caller chose, asking nothing: a block's entries, once
    // `highest` of the rectangle around them all gave the block its height. Any order above that
    // height keeps the tree's promise for later inserts.
    void insert_ordered(Bounds<U> const& b, std::uint32_t order);

    // Forgets every rectangle; the storage is kept for the next frame.
    void clear();

    // The rectangles inserted since the last clear.
    std::size_t size() const;

    // Strict overlap: rectangles that only share an edge do not overlap.
    static bool overlaps(Bounds<U> const& a, Bounds<U> const& b);

private:
    struct State;
    // Made on first use, so a tree moved from stays usable.
    State& state();
    std::unique_ptr<State> state_;
};

extern template class BoundsTree<ScaledPixels>;

}  // namespace vorn
