// The hit test: which hitboxes are hit and hovered under a point.

#include "vorn/input/hitbox.h"

#include <algorithm>

namespace vorn {

bool HitTest::hits(HitboxId id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool HitTest::hovers(HitboxId id) const
{
    auto const end = ids.begin() + static_cast<std::ptrdiff_t>(std::min(hover_count, ids.size()));
    return std::find(ids.begin(), end, id) != end;
}

HitTest hit_test(std::span<Hitbox const> hitboxes, Point<Pixels> position, bool has_input_region)
{
    HitTest result;
    if (has_input_region) {
        bool const over_blocking = std::any_of(hitboxes.begin(), hitboxes.end(), [&](Hitbox const& hitbox) {
            return hitbox.behaviour != HitboxBehaviour::Normal && hitbox.contains(position);
        });
        if (!over_blocking) {
            return result;
        }
    }
    std::optional<std::size_t> hover_count;
    for (auto it = hitboxes.rbegin(); it != hitboxes.rend(); ++it) {
        if (!it->contains(position)) {
            continue;
        }
        result.ids.push_back(it->id);
        if (it->behaviour == HitboxBehaviour::BlocksMouseExceptScroll && !hover_count) {
            hover_count = result.ids.size();
        }
        if (it->behaviour == HitboxBehaviour::BlocksMouse) {
            break;
        }
    }
    result.hover_count = hover_count.value_or(result.ids.size());
    return result;
}

std::vector<Bounds<Pixels>> blocking_regions(std::span<Hitbox const> hitboxes)
{
    std::vector<Bounds<Pixels>> regions;
    for (auto const& hitbox : hitboxes) {
        if (hitbox.behaviour == HitboxBehaviour::Normal) {
            continue;
        }
        Bounds<Pixels> const visible = hitbox.bounds.intersect(hitbox.content_mask);
        if (visible.size.width > px(0) && visible.size.height > px(0)) {
            regions.push_back(visible);
        }
    }
    return regions;
}

}  // namespace vorn
