// Hit testing's blocking behaviours, masks and edges.

#include <gtest/gtest.h>

#include "vorn/input/hitbox.h"

namespace vorn {
namespace {

// Runs hit_test over a table of hitbox lists and blocking_regions over one mixed list. Hitboxes
// are listed back to front, while the ids of a hit come out front to back, so {1, 2} in the input
// reads {2, 1} in the result. Each hitbox has its own bounds and a mask, and only the part inside
// both can be hit. The bounds are built from an origin and a size, not from two corners.
Bounds<Pixels> box(float x, float y, float w, float h) { return {{px(x), px(y)}, {px(w), px(h)}}; }
// Spans -1e6 to 1e6 on both axes, so as a mask it cuts nothing off the boxes used here.
Bounds<Pixels> const everywhere = box(-1e6f, -1e6f, 2e6f, 2e6f);

TEST(HitTestTest, BlockingBehavioursMasksAndEdges)
{
    using B = HitboxBehaviour;
    struct Case {
        char const* name;
        std::vector<Hitbox> hitboxes;  // back to front
        Point<Pixels> position;
        // When true, Normal hitboxes are left out of the result and only blockers count.
        bool input_region;
        std::vector<HitboxId> ids;
        // How many ids, counted from the front, are hovered. It is smaller than the number of ids
        // when a front hitbox blocks everything but scrolling: ids {2, 1} with a count of 1 leaves
        // 1 reachable for scrolling only.
        std::size_t hover_count;
    };
    // Bounds include their left and top edges but not the right and bottom ones: a box at 10 with
    // size 20 is hit at 10 and missed at 30.
    Case const cases[] = {
        {"overlapping, front one Normal", {{1, box(0, 0, 100, 100), everywhere, B::Normal}, {2, box(10, 10, 50, 50), everywhere, B::Normal}}, {px(20), px(20)}, false, {2, 1}, 2},
        {"front one blocks the mouse", {{1, box(0, 0, 100, 100), everywhere, B::Normal}, {2, box(10, 10, 50, 50), everywhere, B::BlocksMouse}}, {px(20), px(20)}, false, {2}, 1},
        {"front one blocks all but scrolling", {{1, box(0, 0, 100, 100), everywhere, B::Normal}, {2, box(10, 10, 50, 50), everywhere, B::BlocksMouseExceptScroll}}, {px(20), px(20)}, false, {2, 1}, 1},
        {"a blocker elsewhere blocks nothing", {{1, box(0, 0, 100, 100), everywhere, B::Normal}, {2, box(60, 60, 10, 10), everywhere, B::BlocksMouse}}, {px(20), px(20)}, false, {1}, 1},
        {"clipped away by its mask", {{1, box(0, 0, 100, 100), box(200, 200, 10, 10), B::Normal}}, {px(20), px(20)}, false, {}, 0},
        {"left and top edges hit", {{1, box(10, 10, 20, 20), everywhere, B::Normal}}, {px(10), px(10)}, false, {1}, 1},
        {"right edge misses", {{1, box(10, 10, 20, 20), everywhere, B::Normal}}, {px(30), px(15)}, false, {}, 0},
        {"bottom edge misses", {{1, box(10, 10, 20, 20), everywhere, B::Normal}}, {px(15), px(30)}, false, {}, 0},
        {"input region: only Normal hitboxes", {{1, box(0, 0, 100, 100), everywhere, B::Normal}}, {px(20), px(20)}, true, {}, 0},
        {"input region: over a blocker", {{1, box(0, 0, 100, 100), everywhere, B::Normal}, {2, box(10, 10, 50, 50), everywhere, B::BlocksMouse}}, {px(20), px(20)}, true, {2}, 1},
    };
    for (auto const& c : cases) {
        HitTest const result = hit_test(c.hitboxes, c.position, c.input_region);
        // Copied into a plain vector so that it can be compared with the expected ids, order
        // included.
        EXPECT_EQ(std::vector<HitboxId>(result.ids.begin(), result.ids.end()), c.ids) << c.name;
        EXPECT_EQ(result.hover_count, c.hover_count) << c.name;
    }
    // Only what a blocker shows within its mask counts, and a blocker that shows nothing is left out.
    std::vector<Hitbox> const mixed{{1, box(0, 0, 10, 10), everywhere, B::Normal},
                                    {2, box(5, 5, 10, 10), box(0, 0, 12, 12), B::BlocksMouse},
                                    {3, box(5, 5, 10, 10), box(20, 0, 12, 12), B::BlocksMouse},
                                    {4, box(5, 5, 0, 10), everywhere, B::BlocksMouseExceptScroll}};
    // Hitbox 2 spans 5 to 15 and its mask ends at 12, which leaves 7 by 7 at (5, 5). Hitbox 3 ends
    // at x 15, before its mask starts at 20, hitbox 4 has no width, and hitbox 1 does not block.
    EXPECT_EQ(blocking_regions(mixed), (std::vector<Bounds<Pixels>>{box(5, 5, 7, 7)}));
}

}  // namespace
}  // namespace vorn
