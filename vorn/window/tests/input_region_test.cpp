// An overlay window's input region.

#include <gtest/gtest.h>

#include "vorn/geometry/tests/test_geometry.h"
#include "vorn/window/tests/window_fixture.h"
#include "vorn/window_input/window_input.h"

namespace vorn {
namespace {

using testing::paint_box;
using testing::test_box;
using testing::TestBox;
using testing::WindowFixture;

using testing::rect;

// An overlay's content: a panel that takes the pointer, placed at `left`, beside a box that
// lets it through.
struct Overlay {
    float left = 0.0f;
    TestBox render(Window&, Context<Overlay>&)
    {
        testing::PaintBox panel = paint_box(1.0f, px(40), px(20));
        panel.behaviour = HitboxBehaviour::BlocksMouse;
        return std::move(test_box())
            .size_full()
            .child(std::move(test_box()).absolute().top(px(0)).left(px(left)).child(std::move(panel)))
            .child(std::move(test_box()).absolute().top(px(50)).left(px(0)).child(paint_box(2.0f, px(30), px(30))));
    }
};

TEST(WindowInputRegion, TheRegionFollowsTheBlockingHitboxesAndIsSentOnlyWhenItChanges)
{
    WindowFixture f;
    f.with_window([](Window& window, App&) { window.input()->start_input_region(); });
    // Starting it sends nothing: the window takes no pointer until a frame says where.
    EXPECT_FALSE(f.platform->input_region);

    Entity<Overlay> overlay = f.cx.new_entity<Overlay>([](Context<Overlay>&) { return Overlay{10.0f}; });
    f.set_root(AnyView(overlay));
    f.draw();
    EXPECT_EQ(f.platform->input_region, (std::vector<Bounds<Pixels>>{rect(10, 0, 40, 20)}));

    // The same hitboxes again: the platform is not asked to reshape the window.
    f.platform->input_region.reset();
    f.notify(overlay);
    f.draw();
    EXPECT_FALSE(f.platform->input_region);

    f.cx.update([&](App& app) {
        app.update_entity(overlay, [](Overlay& o, Context<Overlay>& cx) {
            o.left = 60.0f;
            cx.notify();
        });
    });
    f.draw();
    EXPECT_EQ(f.platform->input_region, (std::vector<Bounds<Pixels>>{rect(60, 0, 40, 20)}));

    // Over the box that lets the pointer through, the overlay's pointer hits nothing.
    HitTest const through = f.with_window([](Window& window, App&) { return window.input()->hit_test({px(5), px(55)}); });
    EXPECT_TRUE(through.ids.empty());
    HitTest const panel = f.with_window([](Window& window, App&) { return window.input()->hit_test({px(70), px(5)}); });
    EXPECT_EQ(panel.ids.size(), 1u);
}

TEST(WindowInputRegion, AWindowWithoutARegionNeverSendsOne)
{
    WindowFixture f;
    Entity<Overlay> overlay = f.cx.new_entity<Overlay>([](Context<Overlay>&) { return Overlay{10.0f}; });
    f.set_root(AnyView(overlay));
    f.draw();
    EXPECT_FALSE(f.platform->input_region);
    HitTest const hit = f.with_window([](Window& window, App&) { return window.input()->hit_test({px(5), px(55)}); });
    EXPECT_EQ(hit.ids.size(), 1u);
}

}  // namespace
}  // namespace vorn
