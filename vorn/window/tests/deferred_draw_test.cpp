// Deferred draws in a window.

#include <gtest/gtest.h>

#include "vorn/window/tests/window_fixture.h"

namespace vorn {
namespace {

using testing::PaintBox;
using testing::paint_box;
using testing::test_box;
using testing::TestBox;
using testing::WindowFixture;

// One box deferred by a box while it prepaints (or paints): drawn over the deferring box, with
// `nested` more levels each deferred by the one before (hues +10, +20, ...).
struct Deferral {
    float hue = 0.0f;
    std::uint64_t priority = 0;
    int nested = 0;
};

// A 100 x 100 box named by its hue (also its element id) that defers boxes over itself, and
// records the element id path it prepaints under.
struct DeferringBox {
    using LayoutState = PaintBox::LayoutState;
    using PaintState = PaintBox::PaintState;

    PaintBox box;
    std::vector<Deferral> deferrals;
    bool defer_in_paint = false;
    std::vector<std::string>* id_paths = nullptr;

    std::optional<ElementId> id() const { return box.id(); }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const* id, Window& window, App& app)
    {
        return box.request_layout(id, window, app);
    }
    PaintState prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& state, Window& window, App& app)
    {
        if (id_paths) {
            std::string path;
            for (ElementId const& part : id->ids()) {
                path += part.to_string() + "/";
            }
            id_paths->push_back(path);
        }
        PaintState paint_state = box.prepaint(id, bounds, state, window, app);
        if (!defer_in_paint) {
            defer_all(bounds, window, app);
        }
        return paint_state;
    }
    void paint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& state, PaintState& paint_state,
               Window& window, App& app)
    {
        box.paint(id, bounds, state, paint_state, window, app);
        if (defer_in_paint) {
            defer_all(bounds, window, app);
        }
    }

    void defer_all(Bounds<Pixels> bounds, Window& window, App& app) const;
};

DeferringBox deferring_box(float hue, std::vector<Deferral> deferrals = {}, std::vector<std::string>* id_paths = nullptr)
{
    PaintBox box = paint_box(hue, px(100), px(100));
    box.element_id = ElementId(static_cast<std::uint64_t>(hue));
    return DeferringBox{std::move(box), std::move(deferrals), false, id_paths};
}

void DeferringBox::defer_all(Bounds<Pixels> bounds, Window& window, App& app) const
{
    for (Deferral const& d : deferrals) {
        std::vector<Deferral> inner;
        if (d.nested > 0) {
            inner.push_back({d.hue + 10.0f, d.priority, d.nested - 1});
        }
        AnyElement element = into_any_element(deferring_box(d.hue, std::move(inner), id_paths));
        (void)element.layout_as_root(
            {AvailableSpace::definite(bounds.size.width), AvailableSpace::definite(bounds.size.height)}, window, app);
        window.defer_draw(std::move(element), bounds.origin, d.priority);
    }
}

// Under the id "level": the deferring box (hue 1), then a box painted after it over the same
// place (hue 2).
struct Level {
    DeferringBox deferring;
    TestBox render(Window&, Context<Level>&)
    {
        return std::move(test_box())
            .with_id(ElementId("level"))
            .size_full()
            .child(std::move(deferring))
            .child(std::move(test_box()).absolute().top(px(0)).left(px(0)).child(paint_box(2.0f, px(100), px(100))));
    }
};

struct DeferFixture : WindowFixture {
    std::vector<std::string> id_paths;

    std::vector<float> draw_with(std::vector<Deferral> deferrals, bool in_paint = false)
    {
        DeferringBox deferring = deferring_box(1.0f, std::move(deferrals), &id_paths);
        deferring.defer_in_paint = in_paint;
        Entity<Level> level = cx.new_entity<Level>([&](Context<Level>&) { return Level{std::move(deferring)}; });
        set_root(AnyView(level));
        draw();
        return quad_hues();
    }
};

TEST(WindowDeferredDraw, DeferredDrawsPaintAboveTheirLevelByPriority)
{
    struct Case {
        char const* name;
        std::vector<Deferral> deferrals;
        std::vector<float> hues;  // in draw order
    };
    std::vector<Case> const cases{
        {"priority before order", {{3, 2}, {4, 1}}, {1, 2, 4, 3}},
        {"equal priorities in deferral order", {{3, 1}, {4, 1}}, {1, 2, 3, 4}},
        // An overlay deferred by an overlay prepaints in the next level and, with the same
        // priority, paints after its parent.
        {"nested", {{3, 0, 1}, {4, 0}}, {1, 2, 3, 4, 13}},
        {"ten levels", {{3, 0, 9}}, {1, 2, 3, 13, 23, 33, 43, 53, 63, 73, 83, 93}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DeferFixture f;
        EXPECT_EQ(f.draw_with(c.deferrals), c.hues);
    }
}

TEST(WindowDeferredDraw, ADeferredDrawKeepsTheIdPathItWasDeferredUnder)
{
    DeferFixture f;
    f.draw_with({{3, 0, 1}});
    ASSERT_EQ(f.id_paths.size(), 3u);
    std::string const level = f.id_paths[0].substr(0, f.id_paths[0].size() - std::string("1/").size());
    EXPECT_EQ(f.id_paths[1], level + "1/3/");
    EXPECT_EQ(f.id_paths[2], level + "1/3/13/");
}

TEST(WindowDeferredDraw, ADrawDeferredWhilePaintingIsDropped)
{
    DeferFixture f;
    EXPECT_EQ(f.draw_with({{3, 0}}, true), (std::vector<float>{1, 2}));
}

TEST(WindowDeferredDrawDeathTest, AnEleventhLevelStops)
{
    DeferFixture f;
    EXPECT_DEATH(f.draw_with({{3, 0, 10}}), "Exceeded maximum \\(10\\) deferred depth");
}

}  // namespace
}  // namespace vorn
