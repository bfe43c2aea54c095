// Kept elements reused where their rows moved.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "vorn/element/kept_element.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/div.h"
#include "vorn/elements/scroll_handle.h"
#include "vorn/window/frame.h"
#include "vorn/window/keyed_state.h"
#include "vorn/window/tests/platform_window_fixture.h"
#include "vorn/window_input/window_input.h"

namespace vorn {
namespace {

// Rows of a fractional height, so that their places are snapped to pixels, in a list that scrolls
// and clips them. Each row paints its background, changes it under the pointer, takes clicks and
// clips a wider child of its own.
constexpr float row_height = 30.3f;

struct List {
    ScrollHandle scroll;
    std::vector<std::string> keys;
    std::shared_ptr<std::vector<int>> builds;
    float height = 100.0f;
    // The view each row was last built under: what a loading image or icon notifies on arrival.
    std::shared_ptr<std::vector<std::optional<EntityId>>> views = std::make_shared<std::vector<std::optional<EntityId>>>(12);
    // Where each row drawn records its top outside the frame, when set.
    std::shared_ptr<std::vector<std::string>> records;

    AnyElement render(Window&, Context<List>&)
    {
        auto style = std::make_shared<StyleRefinement const>(div().h(px(row_height)).style());
        Div list = div().id("list").track_scroll(scroll).w(px(200)).h(px(height)).overflow_y_scroll();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            list = std::move(list).child(kept_element(ElementId(util::SharedString("row-" + std::to_string(i))), keys[i], style,
                                                      [i, builds = builds, views = views, records = records](Window& window, App&) {
                                                          ++(*builds)[i];
                                                          (*views)[i] = window.current_view();
                                                          return into_any_element(row(i, records));
                                                      }));
        }
        return into_any_element(div().size_full().child(std::move(list)));
    }

    static Div row(std::size_t i, std::shared_ptr<std::vector<std::string>> const& records)
    {
        float const hue = static_cast<float>(i) / 10.0f;
        Div row = div();
        if (records) {
            auto record = [i, records](Bounds<Pixels> bounds, Window& window, App& app) {
                window.record_prepaint(
                    [i, records, top = bounds.top()](Point<Pixels> shift, Window&, App&) {
                        records->push_back(std::to_string(i) + " at " + std::to_string((top + shift.y).value));
                    },
                    app);
                return 0;
            };
            row = std::move(row).child(canvas(record, [](Bounds<Pixels>, int, Window&, App&) {}).absolute().size_full());
        }
        return std::move(row)
            .id("row")
            .role(A11yRole::ListItem)
            .aria_label(util::SharedString("row " + std::to_string(i)))
            .h(px(row_height))
            .bg(hsla(hue, 0.5f, 0.5f, 1.0f))
            .hover([hue](StyleRefinement s) {
                s.background = solid_background(hsla(hue, 0.5f, 0.9f, 1.0f));
                return s;
            })
            .on_click([](ClickEvent const&, Window&, App&) {})
            .child(div().ml(px(7.4f)).mt(px(5.6f)).w(px(50.2f)).h(px(12.7f)).overflow_hidden().child(
                div().w(px(90)).h(px(9.1f)).bg(hsla(hue, 0.2f, 0.2f, 1.0f))));
    }
};

using QuadShape = std::tuple<float, float, float, float, float, float, float, float, float>;
using HitboxShape = std::tuple<float, float, float, float, float, float, float, float>;

struct KeptFixture : testing::PlatformWindowFixture {
    std::shared_ptr<std::vector<int>> builds = std::make_shared<std::vector<int>>(12, 0);
    Entity<List> list = cx.new_entity<List>([&](Context<List>&) {
        std::vector<std::string> keys;
        for (int i = 0; i < 12; ++i) {
            keys.push_back("row " + std::to_string(i));
        }
        return List{ScrollHandle(), keys, builds};
    });

    KeptFixture()
    {
        window([&](Window& w, App&) { w.set_root(AnyView(list)); });
        // The pointer rests off the list unless a test moves it.
        platform->simulate_input(MouseMoveEvent{{px(390), px(300)}, std::nullopt, {}});
        frame();
        frame();
    }

    // A frame as after any change to the list.
    void frame()
    {
        cx.update([&](App& app) { app.update_entity(list, [](List&, Context<List>& c) { c.notify(); }); });
        platform->simulate_request_frame();
    }
    void scroll_to(float y)
    {
        ScrollHandle handle = cx.read_entity(list, [](List const& l, App&) { return l.scroll; });
        handle.set_offset({px(0), px(-y)});
    }
    std::vector<int> built_in_frame()
    {
        std::fill(builds->begin(), builds->end(), 0);
        frame();
        return *builds;
    }
    // The frame on screen as the renderer and the hit test take it: each quad's place, clip,
    // colour and order among the quads, and each hitbox's place and clip.
    std::vector<QuadShape> quads()
    {
        return window([](Window& w, App&) {
            std::vector<QuadShape> shapes;
            for (Quad const& q : w.rendered_frame().scene.quads()) {
                shapes.emplace_back(q.bounds.origin.x.value, q.bounds.origin.y.value, q.bounds.size.width.value,
                                    q.bounds.size.height.value, q.content_mask.bounds.origin.x.value, q.content_mask.bounds.origin.y.value,
                                    q.content_mask.bounds.size.width.value, q.content_mask.bounds.size.height.value,
                                    q.background.solid.l);
            }
            return shapes;
        });
    }
    std::vector<HitboxShape> hitboxes()
    {
        return window([](Window& w, App&) {
            std::vector<HitboxShape> shapes;
            for (Hitbox const& h : w.input()->rendered_frame().hitboxes) {
                Bounds<Pixels> const visible = h.bounds.intersect(h.content_mask);
                shapes.emplace_back(h.bounds.origin.x.value, h.bounds.origin.y.value, h.bounds.size.width.value,
                                    h.bounds.size.height.value, visible.origin.x.value, visible.origin.y.value,
                                    visible.size.width.value, visible.size.height.value);
            }
            return shapes;
        });
    }
    // The same offset drawn afresh from scratch.
    void fresh_frame()
    {
        window([](Window& w, App&) { w.refresh(); });
        frame();
    }
};

// What the rows recorded outside the frame comes back with their copied output, moved as far as
// they scrolled since they were built, over several moves, as a fresh draw records it.
TEST(KeptElement, RecordsOfRowsThatOnlyScrolledComeBackWhereTheRowsNowLie)
{
    KeptFixture f;
    auto records = std::make_shared<std::vector<std::string>>();
    f.cx.update([&](App& app) { app.update_entity(f.list, [&](List& l, Context<List>&) { l.records = records; }); });
    f.fresh_frame();
    // Row 2 lies whole in view at each offset, so it is copied three times over.
    std::vector<int> built;
    for (float y : {37.0f, 40.0f, 45.0f}) {
        f.scroll_to(y);
        records->clear();
        built = f.built_in_frame();
        EXPECT_EQ(built[2], 0) << "row 2 is copied at " << y;
    }
    std::vector<std::string> const moved = *records;
    records->clear();
    f.fresh_frame();
    EXPECT_EQ(moved, *records);
}

TEST(KeptElement, RowsThatOnlyScrolledAreCopiedAndMatchAFreshDrawExactly)
{
    // Rows 0 to 3 are in view at the top, row 3 cut by the list's edge. Scrolling 37 pixels moves
    // rows 1 and 2 whole (they were whole), cuts row 1 at the top edge, and brings row 3 (cut
    // before), 4 and 5 in; row 0 leaves.
    KeptFixture f;
    f.scroll_to(37.0f);
    // Rows 3 on were cut or hidden by the clip, so they are built in place again.
    EXPECT_EQ(f.built_in_frame(), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    auto const quads = f.quads();
    auto const hitboxes = f.hitboxes();

    f.fresh_frame();
    EXPECT_EQ(f.quads(), quads);
    EXPECT_EQ(f.hitboxes(), hitboxes);

    // Scrolling back copies again, from a frame that was itself drawn afresh.
    f.scroll_to(12.0f);
    (void)f.built_in_frame();
    auto const back = f.quads();
    f.fresh_frame();
    EXPECT_EQ(f.quads(), back);
}

TEST(KeptElement, ARowThatStaysWhileItsClipShrinksIsCutAsAFreshOneIs)
{
    KeptFixture f;
    f.cx.update([&](App& app) { app.update_entity(f.list, [](List& l, Context<List>&) { l.height = 75.0f; }); });
    // Rows 0 and 1 stay whole and row 2 is cut now: all three were whole, and are copied.
    EXPECT_EQ(f.built_in_frame(), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    auto const quads = f.quads();
    auto const hitboxes = f.hitboxes();
    f.fresh_frame();
    EXPECT_EQ(f.quads(), quads);
    EXPECT_EQ(f.hitboxes(), hitboxes);
}

TEST(KeptElement, ARowIsBuiltAgainWhenItsOutputCouldNotStandForAFreshOne)
{
    struct Case {
        char const* name;
        void (*change)(KeptFixture&);
        std::size_t row;
    };
    Case const cases[] = {
        {"its key changed",
         [](KeptFixture& f) {
             f.cx.update([&](App& app) { app.update_entity(f.list, [](List& l, Context<List>&) { l.keys[1] = "row 1, renamed"; }); });
         },
         1},
        {"its key is empty, which keeps nothing",
         [](KeptFixture& f) {
             f.cx.update([&](App& app) { app.update_entity(f.list, [](List& l, Context<List>&) { l.keys[2] = ""; }); });
             f.frame();
         },
         2},
        {"the pointer moved onto it",
         [](KeptFixture& f) { f.platform->simulate_input(MouseMoveEvent{{px(20), px(40)}, std::nullopt, {}}); }, 1},
        {"it scrolled under the pointer",
         [](KeptFixture& f) {
             f.platform->simulate_input(MouseMoveEvent{{px(20), px(5)}, std::nullopt, {}});
             f.frame();
             f.scroll_to(30.3f);
         },
         1},
        {"what it showed arrived (an image notifies the view it was built under)",
         [](KeptFixture& f) {
             auto const view = f.cx.read_entity(f.list, [](List const& l, App&) { return (*l.views)[1]; });
             ASSERT_TRUE(view.has_value());
             f.cx.update([&](App& app) { app.notify(*view); });
         },
         1},
        {"the window refreshed", [](KeptFixture& f) { f.window([](Window& w, App&) { w.refresh(); }); }, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        KeptFixture f;
        c.change(f);
        EXPECT_EQ(f.built_in_frame()[c.row], 1);
        // What was built draws, from the frame after at the latest, as a fresh frame does.
        f.frame();
        auto const quads = f.quads();
        f.fresh_frame();
        EXPECT_EQ(f.quads(), quads);
    }
}

// While assistive technology reads the window, rows that stay where they were are copied with the
// nodes they gave the tree; a row that moved is built again, so its node says where it now lies.
TEST(KeptElement, RowsThatStayAreCopiedWithTheirNodesWhileTheTreeIsBuilt)
{
    KeptFixture f;
    (void)f.platform->simulate_a11y_activation();
    f.cx.run_until_parked();
    f.frame();
    // Each row's node as the last tree sent has it: its label, its place and its parent's label.
    using NodeShape = std::tuple<std::string, double, double, double, double, std::string>;
    auto tree = [&] {
        std::map<std::uint64_t, std::string> parents;
        A11yTreeUpdate const& update = f.platform->a11y_updates.back();
        for (auto const& [id, node] : update.nodes) {
            for (std::uint64_t child : node.children) {
                parents[child] = node.label.str();
            }
        }
        std::vector<NodeShape> rows;
        for (auto const& [id, node] : update.nodes) {
            if (node.role == A11yRole::ListItem) {
                rows.emplace_back(node.label.str(), node.bounds.x0, node.bounds.y0, node.bounds.x1, node.bounds.y1, parents[id]);
            }
        }
        std::ranges::sort(rows);
        return rows;
    };
    EXPECT_EQ(f.built_in_frame(), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    auto const copied = tree();
    EXPECT_EQ(copied.size(), 12u);
    f.fresh_frame();
    EXPECT_EQ(tree(), copied);

    f.scroll_to(12.0f);
    EXPECT_EQ(f.built_in_frame(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    auto const scrolled = tree();
    f.fresh_frame();
    EXPECT_EQ(tree(), scrolled);
}

TEST(KeptElement, OnlyRowsWhollyInViewAreKeptWhileNothingChanges)
{
    KeptFixture f;
    EXPECT_EQ(f.built_in_frame(), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// A control before a kept one, whose build keeps its focus handle by key, as a button does: the
// handle is read while the kept element is built, before its output's ranges open.
struct KeptStop {
    FocusHandle handle;
};

struct Controls {
    FocusHandle before;
    std::shared_ptr<std::vector<FocusId>> built = std::make_shared<std::vector<FocusId>>();

    AnyElement render(Window&, Context<Controls>&)
    {
        auto style = std::make_shared<StyleRefinement const>(div().w(px(40)).h(px(20)).style());
        return into_any_element(div().size_full().child(div().id("before").track_focus(before).w(px(40)).h(px(20))).child(
            kept_element(ElementId("kept"), "button", style, [built = built](Window& window, App& app) {
                FocusHandle const handle =
                    window.use_keyed_state<KeptStop>("stop", app, [&](Window&, Context<KeptStop>&) {
                        FocusHandle made = app.focus_handle();
                        made.set_tab_stop(true);
                        return KeptStop{std::move(made)};
                    }).read(app).handle;
                built->push_back(handle.id());
                return into_any_element(div().id("button").track_focus(handle).w(px(40)).h(px(20)));
            })));
    }
};

// Copied over several frames, a kept control stays in the tab order under the handle it was built
// with, and the build that draws its focus finds that handle again.
TEST(KeptElement, ACopiedControlKeepsItsPlaceInTheTabOrderAndItsFocusHandle)
{
    testing::PlatformWindowFixture f;
    FocusHandle before = f.cx.update([](App& app) { return app.focus_handle(); });
    before.set_tab_stop(true);
    Entity<Controls> controls = f.cx.new_entity<Controls>([&](Context<Controls>&) { return Controls{before}; });
    std::shared_ptr<std::vector<FocusId>> const built = f.cx.read_entity(controls, [](Controls const& c, App&) { return c.built; });
    f.window([&](Window& w, App&) { w.set_root(AnyView(controls)); });
    f.platform->simulate_input(MouseMoveEvent{{px(390), px(300)}, std::nullopt, {}});
    auto frame = [&] {
        f.cx.update([&](App& app) { app.update_entity(controls, [](Controls&, Context<Controls>& c) { c.notify(); }); });
        f.platform->simulate_request_frame();
    };
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    ASSERT_EQ(built->size(), 1u) << "the control is copied once drawn";
    FocusId const stop = built->front();
    auto focused = [&] { return f.window([](Window& w, App&) { return w.input()->focus(); }); };

    f.window([&](Window& w, App& app) { w.input()->focus(before, app); });
    frame();
    f.window([](Window& w, App& app) { w.input()->focus_next(app); });
    EXPECT_EQ(focused(), stop) << "Tab reaches the copied control";
    std::size_t const builds = built->size();
    frame();
    EXPECT_GT(built->size(), builds) << "built again to show its focus";
    EXPECT_EQ(std::ranges::count(*built, stop), std::ssize(*built)) << "always under the handle it was first built with";
    EXPECT_EQ(focused(), stop);
    f.window([](Window& w, App& app) { w.input()->focus_next(app); });
    EXPECT_EQ(focused(), before.id()) << "and Tab goes on round from it";
}

}  // namespace
}  // namespace vorn
