// What an element paints under a live opacity: the window shows another opacity of it from the
// frame on screen, which must hold exactly what a frame built at that opacity holds; and whatever
// else waits to be drawn refuses the change, which a built frame then makes.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "vorn/elements/div.h"
#include "vorn/elements/live_opacity.h"
#include "vorn/scene/frame_damage.h"
#include "vorn/window/frame.h"
#include "vorn/window/tests/window_fixture.h"

namespace vorn::live_opacity_test {
namespace {

using testing::paint_box;
using testing::PaintBox;
using testing::WindowFixture;

constexpr LiveOpacityKey bar_key{7};
constexpr Hsla bar_colour{0.52f, 0.8f, 0.5f, 0.9f};

// A caret's bar with a border and a glow, over a ground and under a square painted after it;
// under the live opacity, or, for comparison, under an element opacity.
struct Bar {
    float opacity = 1.0f;
    bool live = true;
    Div render(Window&, Context<Bar>&)
    {
        Div bar = div()
                      .absolute()
                      .left(px(20))
                      .top(px(10))
                      .w(px(4))
                      .h(px(30))
                      .rounded(px(2))
                      .bg(bar_colour)
                      .border_1()
                      .border_color(Hsla{0.1f, 0.5f, 0.5f, 0.5f})
                      .shadow({BoxShadow{Hsla{0.52f, 0.8f, 0.5f, 0.6f}, {px(0), px(0)}, px(3), px(0)}});
        AnyElement drawn = live ? into_any_element(LiveOpacity(into_any_element(std::move(bar)), bar_key, opacity))
                                : into_any_element(std::move(bar).opacity(opacity));
        return div()
            .size_full()
            .relative()
            .bg(Hsla{0.0f, 0.0f, 1.0f, 1.0f})
            .child(std::move(drawn))
            .child(div().absolute().left(px(22)).top(px(30)).w(px(10)).h(px(10)).bg(Hsla{0.3f, 0.5f, 0.5f, 1.0f}));
    }
};

struct Square {
    float hue = 0.7f;
    PaintBox render(Window&, Context<Square>&) { return paint_box(hue); }
};

// The bar and a square beside it, each a cached view.
struct Page {
    Entity<Bar> bar;
    Entity<Square> square;
    Div render(Window&, Context<Page>&)
    {
        StyleRefinement const size = std::move(testing::test_box()).w(px(100)).h(px(60)).base;
        return div().size_full().flex().child(AnyView(bar).cached(size)).child(AnyView(square).cached(size));
    }
};

struct LiveWindow : WindowFixture {
    Entity<Bar> bar = cx.new_entity<Bar>([](Context<Bar>&) { return Bar{}; });
    Entity<Square> square = cx.new_entity<Square>([](Context<Square>&) { return Square{}; });

    LiveWindow()
    {
        set_root(AnyView(cx.new_entity<Page>([&](Context<Page>&) { return Page{bar, square}; })));
        draw();
    }
    void set_bar(float opacity, bool live = true)
    {
        cx.update([&](App& app) {
            app.update_entity(bar, [&](Bar& b, Context<Bar>& c) {
                b.opacity = opacity;
                b.live = live;
                c.notify();
            });
        });
    }
    bool show(float opacity, LiveOpacityKey key = bar_key)
    {
        return with_window([&](Window& window, App&) { return window.show_live_opacity(key, opacity); });
    }
    void present()
    {
        with_window([](Window& window, App&) { window.present(); });
    }
    bool needs_present()
    {
        return with_window([](Window& window, App&) { return window.needs_present(); });
    }
    // The frame on screen's records in draw order and, through its paint operations, in push order,
    // as bytes.
    std::vector<std::vector<std::byte>> records()
    {
        return with_window([](Window& window, App&) {
            Scene const& scene = window.rendered_scene();
            std::vector<std::vector<std::byte>> out;
            auto take = [&](auto const& record) {
                auto const* bytes = reinterpret_cast<std::byte const*>(&record);
                out.emplace_back(bytes, bytes + sizeof(record));
            };
            for (Quad const& quad : scene.quads()) {
                take(quad);
            }
            for (Shadow const& shadow : scene.shadows()) {
                take(shadow);
            }
            for (PaintOperation const& op : scene.paint_operations()) {
                if (auto const* primitive = std::get_if<RecordedPrimitive>(&op)) {
                    std::visit(take, scene.recorded(*primitive));
                }
            }
            return out;
        });
    }
    // Where the bar's records can change pixels.
    Bounds<ScaledPixels> bar_reach()
    {
        return with_window([](Window& window, App&) {
            Scene const& scene = window.rendered_scene();
            std::optional<Bounds<ScaledPixels>> reach;
            auto add = [&](Bounds<ScaledPixels> b) { reach = reach ? reach->union_with(b) : b; };
            for (Quad const& quad : scene.quads()) {
                if (quad.background.solid.h == bar_colour.h || quad.border_color.h == 0.1f) {
                    add(reach_of(quad));
                }
            }
            for (Shadow const& shadow : scene.shadows()) {
                add(reach_of(shadow));
            }
            return *reach;
        });
    }
};

// Steps through the fade, out to nothing and back: each shown from the frame before, then the
// same opacity drawn in a frame built for it, by the live opacity and, where anything shows, by an
// element opacity. The damage of each step lies within the bar.
TEST(WindowLiveOpacity, AnOpacityShownWithoutAFrameIsWhatAFrameBuiltAtItHolds)
{
    LiveWindow w;
    FrameDamage damage;
    Bounds<ScaledPixels> const everything{{}, {ScaledPixels(800), ScaledPixels(600)}};
    (void)w.with_window([&](Window& window, App&) { return damage.record(window.rendered_scene(), everything); });
    for (float const opacity : {0.8f, 0.35f, 0.0f, 0.1f, 1.0f, 0.6f, 0.6f}) {
        SCOPED_TRACE(opacity);
        auto const before = w.records();
        ASSERT_TRUE(w.show(opacity));
        EXPECT_TRUE(w.needs_present());
        auto const shown = w.records();
        auto const changed = w.with_window([&](Window& window, App&) { return damage.record(window.rendered_scene(), everything); });
        if (shown == before) {
            EXPECT_FALSE(changed);
        } else {
            ASSERT_TRUE(changed);
            EXPECT_EQ(changed->intersect(w.bar_reach()), *changed);
        }
        w.present();
        EXPECT_EQ(w.records(), shown) << "presenting changed what the frame holds";

        w.set_bar(opacity);
        w.draw();
        EXPECT_EQ(w.records(), shown) << "a frame built at the opacity";
        if (opacity > 0.0f) {
            w.set_bar(opacity, false);
            w.draw();
            EXPECT_EQ(w.records(), shown) << "a frame built under the element opacity";
            w.set_bar(opacity);
            w.draw();
        }
        (void)w.with_window([&](Window& window, App&) { return damage.record(window.rendered_scene(), everything); });
    }
}

// A frame built after a step copies the bar's output as the step left it; it painted nothing under
// the key itself, so the next step is refused until the bar draws again.
TEST(WindowLiveOpacity, AFrameThatCopiesTheBarKeepsTheStepAndRefusesTheNext)
{
    LiveWindow w;
    ASSERT_TRUE(w.show(0.4f));
    w.present();
    auto const shown = w.records();
    w.notify(w.square);
    w.draw();
    EXPECT_EQ(w.records(), shown);
    EXPECT_FALSE(w.show(0.9f));
    EXPECT_EQ(w.records(), shown);
    w.set_bar(0.9f);
    w.draw();
    EXPECT_TRUE(w.show(0.5f));
}

// Whatever else waits to be drawn refuses the change and leaves the frame on screen as it was.
TEST(WindowLiveOpacity, AChangeWaitsForAFrameWhileAnythingElseIsToBeDrawn)
{
    struct Case {
        char const* why;
        std::function<void(LiveWindow&)> before;
        LiveOpacityKey key = bar_key;
    } const cases[] = {
        {"a view was notified", [](LiveWindow& w) { w.notify(w.square); }},
        {"the window is to be drawn afresh", [](LiveWindow& w) { w.with_window([](Window& window, App&) { window.refresh(); }); }},
        {"a next-frame callback waits",
         [](LiveWindow& w) { w.with_window([](Window& window, App&) { window.on_next_frame([](Window&, App&) {}); }); }},
        {"a key the frame did not paint", [](LiveWindow&) {}, LiveOpacityKey{8}},
        {"the bar no longer painted under it",
         [](LiveWindow& w) {
             w.set_bar(0.5f, false);
             w.draw();
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.why);
        LiveWindow w;
        c.before(w);
        auto const before = w.records();
        EXPECT_FALSE(w.show(0.3f, c.key));
        EXPECT_FALSE(w.needs_present());
        EXPECT_EQ(w.records(), before);
    }
}

}  // namespace
}  // namespace vorn::live_opacity_test
