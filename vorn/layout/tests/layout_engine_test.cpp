// The layout engine in a window: snapping, measuring and the root.

#include "vorn/layout/layout_engine.h"

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"
#include "vorn/window/window.h"

namespace vorn {
namespace {

// Gives both axes definite room in logical pixels. Tests that want a leaf to choose its own width
// pass max-content instead.
Size<AvailableSpace> definite(float width, float height)
{
    return {AvailableSpace::definite(px(width)), AvailableSpace::definite(px(height))};
}

// Gives each test a fresh app context and window. Nodes are built bottom up, since a parent's
// request takes its children's ids; compute_layout then places the tree, and only after that are
// bounds read.
class LayoutEngineWindowTest : public ::testing::Test {
protected:
    // Runs one frame's worth of work inside a single app update. Layout ids made in `f` must not
    // be kept past it, because the engine is cleared on the way out.
    template <typename F>
    void frame(F&& f)
    {
        cx.update([&](App& app) {
            f(window, app);
            // A failed ASSERT inside `f` returns from `f` alone, so this still runs and the next
            // frame starts from an empty engine.
            window.layout_engine().clear();
        });
    }

    TestAppContext cx;
    // At scale 2 a device pixel is half a logical one, so snapped results land on multiples of
    // 0.5.
    Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 2.0f};
};

TEST_F(LayoutEngineWindowTest, EdgesSnapFromUnroundedAbsolutePositions)
{
    frame([](Window& w, App& app) {
        // At scale 2: the parent sits at 0.6 device pixels, its child 0.6 further with width 3.
        Style grandchild_style;
        grandchild_style.size = {px(1.5f), px(1)};
        grandchild_style.margin.left = relative(0.06f);
        LayoutId grandchild = w.request_layout(grandchild_style, {}, app);
        Style child_style;
        child_style.size.width = px(5);
        child_style.margin.left = relative(0.06f);
        LayoutId child = w.request_layout(child_style, std::span<LayoutId const>(&grandchild, 1), app);
        Style root_style;
        root_style.size.width = px(5);
        LayoutId root = w.request_layout(root_style, std::span<LayoutId const>(&child, 1), app);
        w.compute_layout(root, definite(100, 100), app);

        // 6% of each 5-wide parent is 0.3, or 0.6 device pixels, so the left edge is at 1.2 and
        // the right at 4.2. They snap to 1 and 4: x 0.5, width 1.5. Adding 0.6 to the parent's
        // already snapped 1 would give 1.6, which snaps to 2, and x would be 1.
        EXPECT_EQ(w.layout_bounds(grandchild), (Bounds<Pixels>{{px(0.5f), px(0)}, {px(1.5f), px(1)}}));
        EXPECT_EQ(w.layout_bounds(child).origin.x, px(0.5f));
    });
}

TEST_F(LayoutEngineWindowTest, MeasuredSizesRoundUpToDevicePixelsAndKnownSizesArriveLogical)
{
    frame([](Window& w, App& app) {
        std::vector<std::optional<Pixels>> known_widths;
        auto leaf = [&](float width) {
            // `width` is captured by value because the callback runs later, in compute_layout,
            // when this helper's parameter is gone.
            return w.request_measured_leaf(Style{}, [&, width](Size<std::optional<Pixels>> known, Size<AvailableSpace>,
                                                               Window&, App&) {
                known_widths.push_back(known.width);
                return Size<Pixels>{px(width), px(1)};
            });
        };
        LayoutId wide = leaf(10.2f);
        w.compute_layout(wide, {AvailableSpace::max_content(), AvailableSpace::max_content()}, app);
        // Rounding to nearest would give 20, a box narrower than the 10.2 the leaf asked for.
        EXPECT_EQ(w.layout_bounds(wide).size.width, px(10.5f));  // 20.4 device pixels become 21

        LayoutId negative = leaf(-3.0f);
        w.compute_layout(negative, {AvailableSpace::max_content(), AvailableSpace::max_content()}, app);
        EXPECT_EQ(w.layout_bounds(negative).size.width, px(0));

        Style sized;
        sized.size.width = px(100);
        // The earlier leaves recorded into the same vector, so it is emptied for front() to be
        // this leaf's first call.
        known_widths.clear();
        LayoutId fixed = w.request_measured_leaf(sized, [&](Size<std::optional<Pixels>> known, Size<AvailableSpace>,
                                                            Window&, App&) {
            known_widths.push_back(known.width);
            return Size<Pixels>{px(1), px(1)};
        });
        w.compute_layout(fixed, definite(500, 500), app);
        ASSERT_FALSE(known_widths.empty());
        EXPECT_EQ(known_widths.front(), px(100));  // 200 device pixels at scale 2
    });
}

TEST_F(LayoutEngineWindowTest, TheRootStretchesToTheWindowUnlessItsStyleSetsASize)
{
    frame([](Window& w, App& app) {
        LayoutId root = w.request_layout(Style{}, {}, app);
        // Must come before compute_layout, which reads the size it fills in.
        w.layout_engine().stretch_auto_size_to_fill(root, {px(800), px(600)}, w.scale_factor());
        w.compute_layout(root, definite(800, 600), app);
        EXPECT_EQ(w.layout_bounds(root), (Bounds<Pixels>{{}, {px(800), px(600)}}));

        Style narrow;
        narrow.size.width = px(300);
        LayoutId fixed = w.request_layout(narrow, {}, app);
        w.layout_engine().stretch_auto_size_to_fill(fixed, {px(800), px(600)}, w.scale_factor());
        w.compute_layout(fixed, definite(800, 600), app);
        // Each axis is filled on its own: the set width of 300 stays, while the auto height takes
        // the window's 600.
        EXPECT_EQ(w.layout_bounds(fixed).size, (Size<Pixels>{px(300), px(600)}));
    });
}

TEST_F(LayoutEngineWindowTest, ARootLaidOutAgainGivesNewBoundsForItsWholeSubtree)
{
    frame([](Window& w, App& app) {
        LayoutId child = w.request_layout(Style{}, {}, app);
        LayoutId root = w.request_layout(Style{}, std::span<LayoutId const>(&child, 1), app);
        w.compute_layout(root, definite(500, 100), app);
        // This read matters beyond its own check: it makes the engine remember the child's bounds,
        // which the second layout must then discard.
        EXPECT_EQ(w.layout_bounds(child).size.width, px(500));
        w.compute_layout(root, definite(300, 100), app);
        EXPECT_EQ(w.layout_bounds(child).size.width, px(300));
        EXPECT_EQ(w.layout_bounds(root).size.width, px(300));
    });
}

TEST_F(LayoutEngineWindowTest, BoundsReadInOneFrameAreNotTheNextFramesAtTheSameSlot)
{
    // The engine remembers bounds by node slot, and the next frame hands out the same slots.
    for (float width : {500.0f, 200.0f}) {
        frame([&](Window& w, App& app) {
            LayoutId child = w.request_layout(Style{}, {}, app);
            LayoutId root = w.request_layout(Style{}, std::span<LayoutId const>(&child, 1), app);
            w.compute_layout(root, definite(width, 100), app);
            // The second pass would read 500 here if clearing the engine left the first frame's
            // bounds behind.
            EXPECT_EQ(w.layout_bounds(child).size.width, px(width));
        });
    }
}

TEST_F(LayoutEngineWindowTest, AMeasureCallbackAskingForLayoutStopsTheProgram)
{
    // The death test runs its statement in a child process, so this process's window and context
    // are untouched. The callback runs only once compute_layout measures the leaf, so that call is
    // what triggers the stop.
    EXPECT_DEATH(frame([](Window& w, App& app) {
                     LayoutId leaf = w.request_measured_leaf(Style{}, [](auto, auto, Window& inner, App&) {
                         inner.request_measured_leaf(Style{}, {});
                         return Size<Pixels>{};
                     });
                     w.compute_layout(leaf, definite(10, 10), app);
                 }),
                 "the window's layout engine is in use");
}

}  // namespace
}  // namespace vorn
