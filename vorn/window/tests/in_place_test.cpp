// A frame in which only cached views changed draws them again inside the copied last frame: what
// it gives the window must be what drawing the whole root gives.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "vorn/elements/deferred.h"
#include "vorn/elements/div.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/text_system.h"
#include "vorn/window/frame.h"
#include "vorn/window/tests/platform_window_fixture.h"
#include "vorn/window/tests/window_fixture.h"
#include "vorn/window_input/window_input.h"

namespace vorn::in_place_test {
namespace {

using testing::PaintBox;
using testing::paint_box;

// Lays out `count` lines of its own text while it prepaints, as a label does: what the frame laid
// out is kept by the ranges of the views that hold it.
void lay_out_lines(Window& window, std::string_view name, int count)
{
    for (int i = 0; i < count; ++i) {
        std::string const text = fmt::format("{} {}", name, i);
        FontRun const run{text.size(), FontId{}, 0.0f};
        (void)window.window_text_system().line_layout_cache().layout_line(text, px(10), std::span(&run, 1));
    }
}

// A model a view may read.
struct Shade {
    float value = 0.0f;
};

// A cached view's content: a focusable, keyed box with a quad (its hue moved by the shade it reads,
// if any), and on request an overlay deferred to the end of the frame and a tooltip.
struct Leaf {
    float hue = 0.0f;
    FocusHandle focus;
    bool overlay = false;
    bool tooltip = false;
    std::optional<AnyView> tip;
    std::optional<Entity<Shade>> shade;
    int renders = 0;

    AnyElement render(Window&, Context<Leaf>& cx)
    {
        ++renders;
        PaintBox box = paint_box(shade ? hue + cx.read_entity(*shade).value : hue);
        // A text of its own: the same line laid out twice in a frame is kept once.
        std::string line = fmt::format("leaf {} {}", cx.entity_id().as_u64(), hue);
        box.on_prepaint = [tip = tooltip ? tip : std::nullopt, line = std::move(line)](GlobalElementId const*, Window& window, App&) {
            lay_out_lines(window, line, 1);
            if (tip) {
                auto check = std::make_shared<Callback<bool(Bounds<Pixels> const&, Window&, App&)>>(
                    [](Bounds<Pixels> const&, Window&, App&) { return true; });
                window.request_tooltip(AnyTooltip{*tip, Point<Pixels>{px(3), px(3)}, std::move(check)});
            }
        };
        Div shown = div()
                        .id("leaf")
                        .role(A11yRole::TextInput)
                        .aria_label(fmt::format("leaf {}", hue))
                        .key_context("Leaf")
                        .track_focus(focus)
                        .w(px(20))
                        .h(px(20))
                        .child(std::move(box));
        if (overlay) {
            shown = std::move(shown).child(deferred(into_any_element(paint_box(hue + 100.0f))));
        }
        return into_any_element(std::move(shown));
    }
};

// A column in a tab group of its own, holding a cached leaf.
struct Side {
    Entity<Leaf> inner;
    FocusHandle focus;
    AnyElement render(Window&, Context<Side>&)
    {
        return into_any_element(div()
                                    .id("side")
                                    .role(A11yRole::Group)
                                    .tab_group()
                                    .tab_index(1)
                                    .track_focus(focus)
                                    .w(px(40))
                                    .h(px(40))
                                    .child(AnyView(inner).cached(div().w(px(20)).h(px(20)).style()))
                                    .child(paint_box(7.0f)));
    }
};

// The root: a header that may show the page's hue (as a word count shows the page's words), the
// page at a height the root chooses, the side column, a focusable box after them, and a popup of
// some lines deferred to the end of the frame, which the views before it paint after.
struct Root {
    Entity<Leaf> page;
    Entity<Side> side;
    FocusHandle after;
    bool header_reads_page = false;
    float page_height = 20.0f;
    int popup_lines = 3;
    int renders = 0;

    AnyElement render(Window&, Context<Root>& cx)
    {
        ++renders;
        float const header_hue = header_reads_page ? cx.read_entity(page).hue + 50.0f : 0.5f;
        return into_any_element(div()
                                    .size_full()
                                    .flex()
                                    .flex_col()
                                    .child(paint_box(header_hue))
                                    .child(AnyView(page).cached(div().w(px(20)).h(px(page_height)).style()))
                                    .child(AnyView(side).cached(div().w(px(40)).h(px(40)).style()))
                                    .child(div().id("after").track_focus(after).w(px(10)).h(px(10)))
                                    .child(deferred(into_any_element(popup()))));
    }

    PaintBox popup() const
    {
        PaintBox box = paint_box(60.0f);
        box.on_prepaint = [lines = popup_lines](GlobalElementId const*, Window& window, App&) {
            lay_out_lines(window, "popup", lines);
        };
        return box;
    }
};

struct Tip {
    PaintBox render(Window&, Context<Tip>&) { return paint_box(90.0f, px(5), px(5)); }
};

// What a frame gave the window, with focus ids replaced by their place among the world's handles.
struct Drawn {
    std::vector<std::tuple<float, float, float, float, float>> quads;
    std::vector<std::tuple<Bounds<Pixels>, Bounds<Pixels>, HitboxBehaviour>> hitboxes;
    std::vector<std::tuple<std::optional<std::size_t>, int, bool, bool>> nodes;
    std::vector<int> tab_order;
    int focused = -1;
    std::optional<Bounds<Pixels>> tooltip;
    // The tree a screen reader was sent: each node's id, role, label, children and place; the focus.
    std::vector<std::tuple<std::uint64_t, A11yRole, std::string, std::vector<std::uint64_t>, double, double>> a11y;
    std::uint64_t a11y_focus = 0;
    // Where each cached view's output lies, by the view's name: the ranges a later frame copies by.
    std::map<std::string, std::pair<std::vector<std::size_t>, std::optional<std::size_t>>> places;
};

// Every position an index holds, the line layouts' among them.
void flatten(PrepaintStateIndex const& i, std::vector<std::size_t>& out)
{
    out.insert(out.end(), {i.hitboxes, i.tooltip_requests, i.deferred_draws, i.dispatch_tree, i.accessed_element_states,
                           i.records, i.line_layout ? i.line_layout->lines_index : 0,
                           i.line_layout ? i.line_layout->wrapped_lines_index : 0});
}

void flatten(PaintIndex const& i, std::vector<std::size_t>& out)
{
    out.insert(out.end(), {i.scene, i.mouse_listeners, i.cursor_styles, i.accessed_element_states, i.tab_handles,
                           i.input_handlers, i.window_control_hitboxes, i.line_layout ? i.line_layout->lines_index : 0,
                           i.line_layout ? i.line_layout->wrapped_lines_index : 0});
}

std::vector<std::size_t> ranges_of(CachedViewPlace const& place)
{
    std::vector<std::size_t> out;
    for (PrepaintRange const* range : {&place.prepaint_range, &place.output_prepaint}) {
        flatten(range->start, out);
        flatten(range->end, out);
    }
    for (PaintRange const* range : {&place.paint_range, &place.output_paint}) {
        flatten(range->start, out);
        flatten(range->end, out);
    }
    return out;
}

// How a world draws a frame in which something was notified.
enum class Drawing {
    InPlace,
    // From the root, copying the cached views nothing notified.
    Whole,
    // Every view afresh, as when the window refreshes: where each view's output then lies is plain.
    Afresh,
};

// The window, drawn in place, whole or afresh, with a screen reader reading it or not.
struct World : testing::PlatformWindowFixture {
    Entity<Leaf> page;
    Entity<Leaf> inner;
    Entity<Side> side;
    Entity<Root> root;
    Entity<Shade> shade;
    std::vector<FocusHandle> handles;
    bool afresh = false;

    template <typename F>
    auto with_window(F&& f)
    {
        return window(std::forward<F>(f));
    }
    void set_root(AnyView view)
    {
        window([&](Window& w, App&) { w.set_root(std::move(view)); });
    }
    void draw()
    {
        window([&](Window& w, App& app) {
            w.refreshing = w.refreshing || afresh;
            w.draw_and_present(app);
        });
    }
    template <typename T>
    void notify(Entity<T> const& entity)
    {
        cx.update([&](App& app) { app.update_entity(entity, [](T&, Context<T>& c) { c.notify(); }); });
    }

    World(Drawing drawing, bool reader) : afresh(drawing == Drawing::Afresh)
    {
        with_window([](Window& window, App&) { window.set_text_system(TextSystem::create(std::make_shared<testing::FakeTextPlatform>())); });
        if (reader) {
            (void)platform->simulate_a11y_activation();
            cx.run_until_parked();
        }
        for (int i = 0; i < 4; ++i) {
            handles.push_back(cx.update([](App& app) {
                FocusHandle made = app.focus_handle();
                made.set_tab_stop(true);
                return made;
            }));
        }
        shade = cx.new_entity<Shade>([](Context<Shade>&) { return Shade{0.25f}; });
        AnyView tip = AnyView(cx.new_entity<Tip>([](Context<Tip>&) { return Tip{}; }));
        page = cx.new_entity<Leaf>([&](Context<Leaf>&) { return Leaf{1.0f, handles[0], false, false, tip}; });
        inner = cx.new_entity<Leaf>([&](Context<Leaf>&) { return Leaf{2.0f, handles[1], false, false, tip}; });
        side = cx.new_entity<Side>([&](Context<Side>&) { return Side{inner, handles[2]}; });
        root = cx.new_entity<Root>([&](Context<Root>&) { return Root{page, side, handles[3]}; });
        set_root(AnyView(root));
        with_window([&](Window& window, App&) { window.draws_in_place = drawing == Drawing::InPlace; });
        draw();
        // The first frame with a notification draws the root as a cached view: its place is known from then.
        notify(root);
        draw();
    }

    int handle_index(std::optional<FocusId> id) const
    {
        for (std::size_t i = 0; i < handles.size(); ++i) {
            if (id == handles[i].id()) {
                return static_cast<int>(i);
            }
        }
        return id ? 99 : -1;
    }

    Drawn drawn()
    {
        return with_window([&](Window& window, App&) {
            Drawn out;
            for (Quad const& quad : window.rendered_frame().scene.quads()) {
                out.quads.emplace_back(quad.border_color.h, quad.bounds.origin.x.value, quad.bounds.origin.y.value,
                                       quad.bounds.size.width.value, quad.bounds.size.height.value);
            }
            InputFrame const& frame = window.input()->rendered_frame();
            for (Hitbox const& hitbox : frame.hitboxes) {
                out.hitboxes.emplace_back(hitbox.bounds, hitbox.content_mask, hitbox.behaviour);
            }
            DispatchTree const& tree = frame.dispatch_tree;
            for (DispatchNodeId id = 0; id < tree.len(); ++id) {
                DispatchNode const& node = tree.node(id);
                out.nodes.emplace_back(node.parent, handle_index(node.focus), node.key_context.has_value(),
                                       node.view.has_value());
            }
            std::optional<FocusId> at;
            for (std::size_t i = 0; i < handles.size() + 1; ++i) {
                std::optional<FocusHandle> next = frame.tab_stops.next(at);
                at = next ? std::optional(next->id()) : std::nullopt;
                out.tab_order.push_back(handle_index(at));
            }
            out.focused = handle_index(window.focused());
            if (window.tooltip_bounds) {
                out.tooltip = window.tooltip_bounds->bounds;
            }
            if (!platform->a11y_updates.empty()) {
                A11yTreeUpdate const& update = platform->a11y_updates.back();
                for (auto const& [id, node] : update.nodes) {
                    out.a11y.emplace_back(id, node.role, node.label.str(), node.children, node.bounds.x0, node.bounds.y0);
                }
                std::ranges::sort(out.a11y);
                out.a11y_focus = update.focus;
            }
            for (CachedViewPlace const& place : window.rendered_frame().cached_views) {
                EntityId const view = place.view->entity_id();
                std::string const name = view == page.entity_id()    ? "page"
                                         : view == inner.entity_id() ? "inner"
                                         : view == side.entity_id()  ? "side"
                                         : view == root.entity_id()  ? "root"
                                                                     : "?";
                out.places.insert_or_assign(name, std::pair(ranges_of(place), place.parent_node));
            }
            return out;
        });
    }

    int root_renders()
    {
        return cx.read_entity(root, [](Root const& r, App&) { return r.renders; });
    }
    int renders(Entity<Leaf> const& leaf)
    {
        return cx.read_entity(leaf, [](Leaf const& l, App&) { return l.renders; });
    }
    void change_leaf(Entity<Leaf> const& leaf, std::function<void(Leaf&)> change)
    {
        cx.update_entity(leaf, [&](Leaf& l, Context<Leaf>& c) {
            change(l);
            c.notify();
        });
    }
    void change_root(std::function<void(Root&)> change)
    {
        cx.update_entity(root, [&](Root& r, Context<Root>& c) {
            change(r);
            c.notify();
        });
    }
};

struct Step {
    std::function<void(World&)> act;
    // Whether the world that draws in place draws the root again for it.
    bool root_renders;
    // The leaves whose views render again.
    bool page_renders;
    bool inner_renders;
};

struct Case {
    char const* name;
    std::vector<Step> steps;
};

void recolour_page(World& w)
{
    w.change_leaf(w.page, [](Leaf& l) { l.hue += 1.0f; });
}

void recolour_inner(World& w)
{
    w.change_leaf(w.inner, [](Leaf& l) { l.hue += 1.0f; });
}

TEST(WindowInPlace, AFrameDrawnInPlaceGivesWhatTheWholeFrameGives)
{
    std::vector<Case> const cases{
        {"a notified cached view with unchanged bounds, again and again",
         {{recolour_page, false, true, false}, {recolour_page, false, true, false}}},
        {"a view after the one drawn in place, drawn in place the frame after",
         {{recolour_page, false, true, false}, {recolour_inner, false, false, true}, {recolour_page, false, true, false}}},
        {"a cached view nested in another",
         {{recolour_inner, false, false, true}, {[](World& w) { w.notify(w.side); }, false, false, false}}},
        {"two views drawn in place in one frame",
         {{[](World& w) {
               recolour_page(w);
               recolour_inner(w);
           },
           false, true, true}}},
        {"a holder that reads the notified view draws whole",
         {{[](World& w) { w.change_root([](Root& r) { r.header_reads_page = true; }); }, true, false, false},
          {recolour_page, true, true, false},
          {recolour_inner, false, false, true}}},
        {"a view holding one drawn in place hears of what that one read there",
         {{[](World& w) { w.notify(w.side); }, false, false, true},
          {[](World& w) { w.change_leaf(w.inner, [&](Leaf& l) { l.shade = w.shade; }); }, false, false, true},
          {[](World& w) {
               w.cx.update_entity(w.shade, [](Shade& shade, Context<Shade>&) { shade.value = 0.75f; });
               w.notify(w.shade);
               w.notify(w.root);
           },
           true, false, true}}},
        {"a view whose bounds change draws the whole frame",
         {{[](World& w) { w.change_root([](Root& r) { r.page_height = 30.0f; }); }, true, true, true},
          {recolour_page, false, true, false}}},
        {"the focused view drawn in place keeps the focus, and the tab order goes on from it",
         {{[](World& w) {
               w.with_window([&](Window& window, App& app) { window.input()->focus(w.handles[0], app); });
           },
           true, true, true},
          // A focus change draws the whole window; the next frame draws the root as a cached view again.
          {recolour_page, true, true, false},
          {recolour_page, false, true, false},
          {[](World& w) { w.with_window([](Window& window, App& app) { window.input()->focus_next(app); }); }, true,
           true, true}}},
        {"a view's overlay and tooltip drawn with it",
         {{[](World& w) {
               w.change_leaf(w.page, [](Leaf& l) {
                   l.overlay = true;
                   l.tooltip = true;
               });
           },
           false, true, false},
          {recolour_inner, false, false, true},
          {recolour_page, false, true, false}}},
        {"a view copied where it was, painting after a popup that laid out fewer lines, and the view it holds copied on its own next",
         {{[](World& w) { w.notify(w.side); }, false, false, true},
          {[](World& w) { w.change_root([](Root& r) { r.popup_lines = 0; }); }, true, false, false},
          {[](World& w) { w.notify(w.side); }, false, false, false},
          {[](World& w) { w.change_root([](Root& r) { r.popup_lines = 2; }); }, true, false, false},
          {recolour_inner, false, false, true}}},
    };
    for (bool const reader : {false, true}) {
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(reader ? "with a screen reader" : "without a screen reader");
        World in_place(Drawing::InPlace, reader);
        World whole(Drawing::Whole, reader);
        World afresh(Drawing::Afresh, reader);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            Step const& step = c.steps[i];
            int const root_before = in_place.root_renders();
            int const page_before = in_place.renders(in_place.page);
            int const inner_before = in_place.renders(in_place.inner);
            step.act(in_place);
            step.act(whole);
            step.act(afresh);
            in_place.draw();
            whole.draw();
            afresh.draw();
            EXPECT_EQ(in_place.root_renders() > root_before, step.root_renders);
            EXPECT_EQ(in_place.renders(in_place.page) > page_before, step.page_renders);
            EXPECT_EQ(in_place.renders(in_place.inner) > inner_before, step.inner_renders);
            Drawn const a = in_place.drawn();
            Drawn const b = whole.drawn();
            EXPECT_EQ(a.quads, b.quads);
            EXPECT_EQ(a.hitboxes, b.hitboxes);
            EXPECT_EQ(a.nodes, b.nodes);
            EXPECT_EQ(a.tab_order, b.tab_order);
            EXPECT_EQ(a.focused, b.focused);
            EXPECT_EQ(a.tooltip, b.tooltip);
            EXPECT_EQ(a.a11y, b.a11y);
            EXPECT_EQ(a.a11y_focus, b.a11y_focus);
            EXPECT_EQ(a.a11y.empty(), !reader);
            // A place the frame knows is where the view's output lies; one whose output was
            // copied at other indices is not known, and nothing is copied by it.
            Drawn const fresh = afresh.drawn();
            for (Drawn const* drawn : {&a, &b}) {
                for (auto const& [name, place] : drawn->places) {
                    SCOPED_TRACE(name);
                    auto const truth = fresh.places.find(name);
                    ASSERT_NE(truth, fresh.places.end());
                    EXPECT_EQ(place, truth->second);
                }
            }
        }
    }
    }
}

}  // namespace
}  // namespace vorn::in_place_test

namespace vorn::in_place_test {
namespace {

// A place whose ranges reach past what the frame on screen holds, in any of the outputs it copies,
// is not copied by: the view is drawn afresh instead of stopping the window.
TEST(WindowInPlace, RangesPastTheFrameOnScreenAreNotCopiedBy)
{
    World world(Drawing::InPlace, false);
    recolour_page(world);
    world.draw();
    world.with_window([&](Window& window, App&) {
        CachedViewPlace const* root = nullptr;
        for (CachedViewPlace const& place : window.rendered_frame().cached_views) {
            if (place.view->entity_id() == world.root.entity_id()) {
                root = &place;
            }
        }
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(window.ranges_fit_rendered_frame(root->output_prepaint, root->output_paint));
        using Prepaint = std::function<void(PrepaintStateIndex&)>;
        using Paint = std::function<void(PaintIndex&)>;
        std::vector<std::pair<Prepaint, Paint>> const past{
            {[](PrepaintStateIndex& i) { i.hitboxes += 100; }, nullptr},
            {[](PrepaintStateIndex& i) { i.dispatch_tree += 100; }, nullptr},
            {[](PrepaintStateIndex& i) { i.deferred_draws += 100; }, nullptr},
            {[](PrepaintStateIndex& i) { i.accessed_element_states += 100; }, nullptr},
            {[](PrepaintStateIndex& i) { i.records += 100; }, nullptr},
            {[](PrepaintStateIndex& i) { i.line_layout->lines_index += 100; }, nullptr},
            {nullptr, [](PaintIndex& i) { i.scene += 1000; }},
            {nullptr, [](PaintIndex& i) { i.mouse_listeners += 100; }},
            {nullptr, [](PaintIndex& i) { i.tab_handles += 100; }},
            {nullptr, [](PaintIndex& i) { i.line_layout->wrapped_lines_index += 100; }},
        };
        for (std::size_t i = 0; i < past.size(); ++i) {
            SCOPED_TRACE(i);
            PrepaintRange prepaint = root->output_prepaint;
            PaintRange paint = root->output_paint;
            if (past[i].first) {
                past[i].first(prepaint.end);
            } else {
                past[i].second(paint.end);
            }
            EXPECT_FALSE(window.ranges_fit_rendered_frame(prepaint, paint));
        }
        // A range that ends before it starts is no range.
        PrepaintRange backwards{root->output_prepaint.end, root->output_prepaint.start};
        EXPECT_FALSE(window.ranges_fit_rendered_frame(backwards, root->output_paint));
    });
}

// A view copied from frame to frame reads what it read before: the record of its reads stays the
// one the last frame held rather than a copy per frame, and grows once the view reads more.
TEST(WindowInPlace, AViewThatReadsWhatItReadBeforeKeepsItsRecordOfReads)
{
    for (Drawing const drawing : {Drawing::InPlace, Drawing::Whole}) {
        SCOPED_TRACE(drawing == Drawing::InPlace ? "in place" : "whole");
        World world(drawing, false);
        auto reads_of = [&](EntityId view) {
            return world.with_window([&](Window& window, App&) {
                for (CachedViewPlace const& place : window.rendered_frame().cached_views) {
                    if (place.view->entity_id() == view) {
                        return place.all_reads;
                    }
                }
                return std::shared_ptr<std::unordered_set<EntityId> const>();
            });
        };
        // The root is copied around the page when drawn in place; drawn whole, the side column is
        // copied by the root that draws again.
        auto const copied = [&] { return reads_of(drawing == Drawing::InPlace ? world.root.entity_id() : world.side.entity_id()); };
        recolour_page(world);
        world.draw();
        auto const before = copied();
        ASSERT_NE(before, nullptr);
        recolour_page(world);
        world.draw();
        EXPECT_EQ(copied().get(), before.get());

        Entity<Shade> const shade = world.shade;
        world.change_leaf(world.page, [&](Leaf& l) { l.shade = shade; });
        world.draw();
        EXPECT_TRUE(reads_of(world.page.entity_id())->contains(shade.entity_id()));
        EXPECT_TRUE(reads_of(world.root.entity_id())->contains(shade.entity_id()));
    }
}

}  // namespace
}  // namespace vorn::in_place_test
