#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "vorn/geometry/geometry.h"

namespace vorn {

class WindowInput;

using HitboxId = std::uint64_t;

enum class HitboxBehaviour : std::uint8_t {
    Normal,
    // Hitboxes behind it are neither hit nor hovered.
    BlocksMouse,
    // Hitboxes behind it are still hit, so they can scroll, but not hovered.
    BlocksMouseExceptScroll,
};

// An area of the frame that takes pointer input, inserted while elements prepaint: parents before
// children, later ones in front. Only the part inside its content mask can be hit.
struct Hitbox {
    HitboxId id = 0;
    Bounds<Pixels> bounds;
    Bounds<Pixels> content_mask;
    HitboxBehaviour behaviour = HitboxBehaviour::Normal;

    bool contains(Point<Pixels> position) const
    {
        // Above or left of either origin the point is outside their intersection too; a hit test
        // over a whole frame's hitboxes rules most of them out here.
        if (position.x < bounds.origin.x || position.y < bounds.origin.y || position.x < content_mask.origin.x ||
            position.y < content_mask.origin.y) {
            return false;
        }
        Bounds<Pixels> const visible = bounds.intersect(content_mask);
        return !visible.is_empty() && visible.contains(position);
    }
    // Hovered: the pointer's capture, or among the hovered hitboxes unless the last input was a key.
    bool under_pointer(WindowInput const& window) const;
};

// The hitboxes under a point, frontmost first; the first `hover_count` of them count as hovered.
struct HitTest {
    boost::container::small_vector<HitboxId, 8> ids;
    std::size_t hover_count = 0;

    bool hits(HitboxId id) const;
    bool hovers(HitboxId id) const;
    friend bool operator==(HitTest const&, HitTest const&) = default;
};

// Hit-tests `position` against the hitboxes of a frame. A window with an input region takes
// pointer input only over hitboxes that block the mouse; elsewhere the input passes through.
HitTest hit_test(std::span<Hitbox const> hitboxes, Point<Pixels> position, bool has_input_region);

// The rectangles of the blocking hitboxes, which become a click-through window's input region.
std::vector<Bounds<Pixels>> blocking_regions(std::span<Hitbox const> hitboxes);

}  // namespace vorn
