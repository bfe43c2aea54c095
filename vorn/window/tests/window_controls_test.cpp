// The window's own title-bar controls.

#include <gtest/gtest.h>

#include "vorn/elements/div.h"
#include "vorn/window/tests/platform_window_fixture.h"

namespace vorn {
namespace {

using Area = WindowControlArea;

// A title bar drawn by the window itself: a drag area, then minimise, maximise and close buttons
// of 30 px at the right.
struct TitleBar {
    int renders = 0;
    Div render(Window&, Context<TitleBar>&)
    {
        ++renders;
        auto button = [](Area area) { return div().w(px(30)).h_full().window_control_area(area); };
        return div()
            .flex()
            .flex_row()
            .w_full()
            .h(px(30))
            .child(div().flex_1().h_full().window_control_area(Area::Drag))
            .child(button(Area::Min))
            .child(button(Area::Max))
            .child(button(Area::Close));
    }
};

// The title bar as a view of its own, which later frames reuse, above the content.
struct Screen {
    Entity<TitleBar> bar;
    Div render(Window&, Context<Screen>&)
    {
        return div()
            .size_full()
            .flex()
            .flex_col()
            .child(AnyView(bar).cached(std::move(testing::test_box()).w_full().h(px(30)).base))
            .child(div().flex_1().on_click([](ClickEvent const&, Window&, App&) {}));
    }
};

struct WindowControlsFixture : testing::PlatformWindowFixture {
    Entity<TitleBar> bar = cx.new_entity<TitleBar>([](Context<TitleBar>&) { return TitleBar{}; });
    Entity<Screen> screen = cx.new_entity<Screen>([&](Context<Screen>&) { return Screen{bar}; });

    WindowControlsFixture()
    {
        window([&](Window& w, App&) { w.set_root(AnyView(screen)); });
        platform->simulate_request_frame();
    }

    std::optional<Area> area_at(float x, float y)
    {
        platform->simulate_input(MouseMoveEvent{{px(x), px(y)}, std::nullopt, {}});
        return platform->simulate_hit_test_window_control();
    }
};

TEST(WindowControls, ThePlatformAsksWhichAreaIsUnderThePointerAlsoWhenTheTitleBarIsReused)
{
    WindowControlsFixture f;
    struct Case {
        float x;
        float y;
        std::optional<Area> area;
    };
    Case const cases[] = {
        {10, 15, Area::Drag},  {700, 29, Area::Drag}, {715, 15, Area::Min}, {745, 15, Area::Max},
        {775, 15, Area::Close}, {799, 0, Area::Close}, {400, 30, std::nullopt}, {400, 300, std::nullopt},
    };
    auto check = [&] {
        for (Case const& c : cases) {
            EXPECT_EQ(f.area_at(c.x, c.y), c.area) << c.x << ", " << c.y;
        }
    };
    check();

    // The screen draws again; the title bar, not notified, brings its output over from the last
    // frame, its window-control areas with it.
    int const renders = f.cx.read_entity(f.bar, [](TitleBar const& bar, App&) { return bar.renders; });
    f.cx.update_entity(f.screen, [](Screen&, Context<Screen>& cx) { cx.notify(); });
    f.platform->simulate_request_frame();
    EXPECT_EQ(f.cx.read_entity(f.bar, [](TitleBar const& bar, App&) { return bar.renders; }), renders);
    check();

    // A closed window has no areas.
    f.platform->simulate_close();
    EXPECT_EQ(f.platform->simulate_hit_test_window_control(), std::nullopt);
}

}  // namespace
}  // namespace vorn
