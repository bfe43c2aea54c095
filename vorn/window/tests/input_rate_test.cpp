#include <gtest/gtest.h>

#include "vorn/window/tests/window_fixture.h"

namespace vorn {
namespace {

using testing::PaintBox;
using testing::paint_box;
using testing::WindowFixture;

// A box whose mouse-move listener refreshes the window when `refreshes` is set.
struct Pad {
    bool refreshes = false;
    PaintBox render(Window&, Context<Pad>&)
    {
        PaintBox box = paint_box(1.0f, px(100), px(100));
        box.on_prepaint = [refreshes = refreshes](GlobalElementId const*, Window& window, App&) {
            window.input()->on_mouse_event<MouseMoveEvent>([refreshes](MouseMoveEvent const&, DispatchPhase, Window& w, App&) {
                if (refreshes) {
                    w.refresh();
                }
            });
        };
        return box;
    }
};

TEST(WindowInputRate, OnlyInputThatMakesTheWindowDirtyCountsTowardTheRate)
{
    for (bool refreshes : {false, true}) {
        SCOPED_TRACE(refreshes ? "refreshing" : "not refreshing");
        WindowFixture f;
        Entity<Pad> pad = f.cx.new_entity<Pad>([&](Context<Pad>&) { return Pad{refreshes}; });
        f.set_root(AnyView(pad));
        f.draw();
        bool const high_rate = f.with_window([](Window& window, App& app) {
            for (int i = 0; i < 6; ++i) {
                (void)window.dispatch_event(MouseMoveEvent{{px(10), px(10 + static_cast<float>(i))}, {}, {}}, app);
                if (window.invalidator().is_dirty()) {
                    window.draw_and_present(app);
                }
            }
            return window.input_rate_tracker().is_sustained(app.background_executor().now());
        });
        EXPECT_EQ(high_rate, refreshes);
    }
}

}  // namespace
}  // namespace vorn
