// Views drawn as elements.

#include "vorn/element/view.h"

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"
#include "vorn/element/tests/test_elements.h"
#include "vorn/input/dispatch_tree.h"

namespace vorn {
namespace {

using testing::TestBox;
using testing::test_box;

// Records the global id it is given in request layout.
struct IdProbe {
    // Not owned. Both probes of a panel append to the same vector, in the order they are laid out.
    std::vector<GlobalElementId>* seen;
    using LayoutState = int;
    using PaintState = int;
    std::optional<ElementId> id() const { return ElementId("probe"); }
    std::pair<LayoutId, int> request_layout(GlobalElementId const* id, Window& w, App& app)
    {
        // The id is dereferenced unchecked, which relies on this element having an id of its own,
        // as id() above gives it.
        seen->push_back(*id);
        return {w.request_layout(Style{}, {}, app), 0};
    }
    int prepaint(GlobalElementId const*, Bounds<Pixels>, int&, Window&, App&) { return 0; }
    void paint(GlobalElementId const*, Bounds<Pixels>, int&, int&, Window&, App&) {}
};

// A component, since render takes the value as an rvalue. It has no entity, so its ViewElement
// goes through the component functions and pushes a type name instead of a view id.
struct Badge {
    std::vector<GlobalElementId>* seen;
    IdProbe render(Window&, App&) && { return IdProbe{seen}; }
};

// The counter lives in the entity's state, so it adds up across frames although the elements are
// built anew each time.
struct Leaf {
    int renders = 0;
    TestBox render(Window&, Context<Leaf>&)
    {
        ++renders;
        return std::move(test_box()).w(px(5)).h(px(5));
    }
};

// Covers both paths in one tree: the Leaf entity is converted to a view element, and each Badge to
// a component element.
struct Panel {
    int renders = 0;
    Entity<Leaf> leaf;
    std::vector<GlobalElementId>* seen = nullptr;
    TestBox render(Window&, Context<Panel>&)
    {
        ++renders;
        return std::move(test_box()).child(leaf).child(Badge{seen}).child(Badge{seen});
    }
};

class ViewTest : public ::testing::Test {
protected:
    template <typename F>
    void frame(F&& f)
    {
        testing::in_element_frame(cx, arena, window, [&](Window& w, App& app) {
            // Cleared at the start of a frame rather than at its end, so a test can still read the
            // dispatch tree after draw returns.
            w.next_frame_dispatch().clear();
            f(w, app);
        });
    }
    void draw(AnyView const& root)
    {
        frame([&](Window& w, App& app) {
            AnyElement element = into_any_element(root);
            element.prepaint_as_root({}, {AvailableSpace::definite(px(200)), AvailableSpace::definite(px(200))}, w, app);
            element.paint(w, app);
        });
    }

    TestAppContext cx;
    Arena arena;
    Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 1.0f};
    std::vector<GlobalElementId> seen;
};

TEST_F(ViewTest, AViewRendersOncePerDrawnFrame)
{
    Entity<Leaf> leaf = cx.new_entity<Leaf>([](Context<Leaf>&) { return Leaf{}; });
    Entity<Panel> panel = cx.new_entity<Panel>([&](Context<Panel>&) { return Panel{0, leaf, &seen}; });
    draw(AnyView(panel));
    draw(AnyView(panel));
    // Two draws of the panel render it twice, and the leaf twice with it as its child. The third
    // draw has the leaf as root, so only the leaf's count moves, to 3.
    cx.read_entity(panel, [](Panel const& p, App&) { EXPECT_EQ(p.renders, 2); });
    cx.read_entity(leaf, [](Leaf const& l, App&) { EXPECT_EQ(l.renders, 2); });
    // A frame that does not draw the panel does not render it.
    draw(AnyView(leaf));
    cx.read_entity(panel, [](Panel const& p, App&) { EXPECT_EQ(p.renders, 2); });
    cx.read_entity(leaf, [](Leaf const& l, App&) { EXPECT_EQ(l.renders, 3); });
}

TEST_F(ViewTest, ViewsMarkTheirOwnDispatchNodesAndComponentsNameTheirElements)
{
    Entity<Leaf> leaf = cx.new_entity<Leaf>([](Context<Leaf>&) { return Leaf{}; });
    Entity<Panel> panel = cx.new_entity<Panel>([&](Context<Panel>&) { return Panel{0, leaf, &seen}; });
    draw(AnyView(panel));
    std::vector<EntityId> views;
    DispatchTree const& tree = window.next_frame_dispatch();
    // Collects the marked nodes in index order. The panel is expected before the leaf because a
    // view sets its id before it prepaints its content. The two badges add no entry, as components
    // set no view id.
    for (DispatchNodeId node = 0; node < tree.len(); ++node) {
        if (tree.node(node).view) {
            views.push_back(*tree.node(node).view);
        }
    }
    EXPECT_EQ(views, (std::vector<EntityId>{panel.entity_id(), leaf.entity_id()}));

    // Two sibling components of one type give what they render the same id prefix: their type.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    std::vector<ElementId> const& path = seen[0].ids();
    // One entry each for the panel's view, the Badge type and the probe itself. The TestBox
    // between them has no id and so adds no entry.
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0], ElementId::view(panel.entity_id()));
    EXPECT_EQ(path[1], ElementId(util::SharedString(TypeId::of<Badge>().name())));
    EXPECT_EQ(path[2], ElementId("probe"));
    // Each scope pops what it pushed, so both stacks must be empty again once the frame is over.
    EXPECT_TRUE(window.rendered_entity_stack.empty());
    EXPECT_TRUE(window.element_id_stack.empty());
}

TEST_F(ViewTest, AnyViewDebugText)
{
    Entity<Leaf> leaf = cx.new_entity<Leaf>([](Context<Leaf>&) { return Leaf{}; });
    std::string text = AnyView(leaf).debug_text();
    // Only the text before and after the render function's address is compared, because the
    // address is not known in advance. Doubled braces are fmt's escape for a single one.
    EXPECT_TRUE(text.starts_with(fmt::format("AnyView {{ entity: AnyEntity {{ entity_id: {} }}, render: 0x",
                                             leaf.entity_id().as_u64())))
        << text;
    EXPECT_TRUE(text.ends_with(fmt::format("view_type_name: \"{}\" }}", TypeId::of<Leaf>().name()))) << text;
}

}  // namespace
}  // namespace vorn
