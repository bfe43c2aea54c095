// Element phases, ids, bounds and accessibility nodes.

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"
#include "vorn/element/tests/test_elements.h"
#include "vorn/input/dispatch_tree.h"

namespace vorn {
namespace {

using testing::TestBox;
using testing::test_box;

// Both axes are fixed lengths, so a root laid out in this space is not sized by its content the
// way the max-content space further down sizes one.
Size<AvailableSpace> definite(float width, float height)
{
    return {AvailableSpace::definite(px(width)), AvailableSpace::definite(px(height))};
}

// GoogleTest makes a new fixture for each test, so a scale factor or accessibility setting changed
// in one does not reach the next. Within a test the window and arena last across calls to `frame`.
// Members are destroyed in reverse order: the window goes first, then the arena, and the
// application context last.
class ElementTest : public ::testing::Test {
protected:
    // One frame: the elements made in it live in an arena that is cleared at its end.
    template <typename F>
    void frame(F&& f)
    {
        // Results to be checked after the frame must be written to variables outside `f`, as the
        // logs below are, since the elements themselves do not outlast it.
        testing::in_element_frame(cx, arena, window, std::forward<F>(f));
    }

    TestAppContext cx;
    Arena arena;
    Window window{AnyWindowHandle(WindowId{}, TypeId::of<void>()), 1.0f};
};

// Both boxes write to one log, so its order is the order of the calls. `prepaint_as_root` accounts
// for the first four entries, because it also requests layout, and `paint` for the last two. Each
// phase covers the whole tree before the next begins.
TEST_F(ElementTest, PhasesRunInOrderParentsBeforeChildren)
{
    std::vector<std::string> log;
    frame([&](Window& w, App& app) {
        AnyElement root = into_any_element(std::move(test_box().named("root", &log))
                                               .child(std::move(test_box().named("child", &log)).w(px(10)).h(px(10))));
        root.prepaint_as_root({}, definite(100, 100), w, app);
        root.paint(w, app);
    });
    EXPECT_EQ(log, (std::vector<std::string>{"root request_layout", "child request_layout", "root prepaint",
                                             "child prepaint", "root paint", "child paint"}));
}

TEST_F(ElementTest, MisusedPhasesStopTheProgram)
{
    struct Case {
        char const* message;
        // A plain function pointer is enough because the lambdas capture nothing; each gets all it
        // needs as arguments.
        void (*misuse)(AnyElement&, Window&, App&);
    };
    for (auto const& [message, misuse] : {
             Case{"must call request_layout only once",
                  [](AnyElement& e, Window& w, App& a) {
                      e.request_layout(w, a);
                      e.request_layout(w, a);
                  }},
             Case{"must call request_layout before prepaint", [](AnyElement& e, Window& w, App& a) { e.prepaint(w, a); }},
             Case{"must call prepaint before paint",
                  [](AnyElement& e, Window& w, App& a) {
                      // Layout as a root leaves the element one phase short: it has a size but was
                      // not prepainted.
                      e.layout_as_root(definite(10, 10), w, a);
                      e.paint(w, a);
                  }},
             Case{"must call prepaint before paint",
                  [](AnyElement& e, Window& w, App& a) {
                      e.prepaint_as_root({}, definite(10, 10), w, a);
                      e.paint(w, a);
                      // The first paint uses up the prepaint, so a second one is refused with the
                      // same message as a paint that had none.
                      e.paint(w, a);
                  }},
             Case{"cannot measure after painting",
                  [](AnyElement& e, Window& w, App& a) {
                      e.prepaint_as_root({}, definite(10, 10), w, a);
                      // Prepainting is already enough to refuse another measure, even though
                      // nothing has been painted yet.
                      e.layout_as_root(definite(10, 10), w, a);
                  }},
         }) {
        // A death test runs its statement in a child process. The stopped frame therefore leaves
        // this process's window and arena untouched, and the loop can go on with the next case.
        EXPECT_DEATH(frame([&](Window& w, App& app) {
                         AnyElement element = into_any_element(test_box());
                         misuse(element, w, app);
                     }),
                     message);
    }
}

TEST_F(ElementTest, LayoutAsRootComputesOnlyForANewSpace)
{
    int measured = 0;
    frame([&](Window& w, App& app) {
        struct Leaf {
            int* count;
            using LayoutState = int;
            using PaintState = int;
            std::optional<ElementId> id() const { return std::nullopt; }
            std::pair<LayoutId, int> request_layout(GlobalElementId const*, Window& w, App&)
            {
                // The window runs the callback after this method has returned, so it captures the
                // counter's pointer by value and not the leaf.
                return {w.request_measured_leaf(Style{}, [c = count](auto, auto, Window&, App&) {
                            ++*c;
                            return Size<Pixels>{px(7), px(3)};
                        }),
                        0};
            }
            int prepaint(GlobalElementId const*, Bounds<Pixels>, int&, Window&, App&) { return 0; }
            void paint(GlobalElementId const*, Bounds<Pixels>, int&, int&, Window&, App&) {}
        };
        AnyElement leaf = AnyElement::make(Leaf{&measured});
        Size<AvailableSpace> space{AvailableSpace::max_content(), AvailableSpace::max_content()};
        EXPECT_EQ(leaf.layout_as_root(space, w, app), (Size<Pixels>{px(7), px(3)}));
        // How often one layout pass measures a leaf is up to the layout engine, so the checks
        // compare with this count and not with a fixed number.
        int after_first = measured;
        leaf.layout_as_root(space, w, app);
        EXPECT_EQ(measured, after_first);
        leaf.layout_as_root(definite(50, 50), w, app);
        EXPECT_GT(measured, after_first);
        leaf.prepaint(w, app);  // allowed straight after layout_as_root
        leaf.paint(w, app);
    });
}

TEST_F(ElementTest, GlobalIdsFollowTheIdPath)
{
    std::vector<GlobalElementId> seen;
    // Records one entry in each phase it goes through, so an entry's index tells which element and
    // phase made it.
    struct Recorder {
        std::optional<ElementId> element_id;
        std::vector<GlobalElementId>* seen;
        AnyElement* child = nullptr;
        using LayoutState = std::optional<AnyElement>;
        using PaintState = int;
        std::optional<ElementId> id() const { return element_id; }
        std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const* id, Window& w, App& app)
        {
            // A missing id is recorded as an empty path instead of being skipped, which keeps the
            // later indices in place.
            seen->push_back(id ? *id : GlobalElementId::with_hash({}, 0));
            return {w.request_layout(Style{}, {}, app), std::nullopt};
        }
        int prepaint(GlobalElementId const* id, Bounds<Pixels>, LayoutState&, Window&, App&)
        {
            seen->push_back(id ? *id : GlobalElementId::with_hash({}, 0));
            return 0;
        }
        void paint(GlobalElementId const* id, Bounds<Pixels>, LayoutState&, int&, Window&, App&)
        {
            seen->push_back(id ? *id : GlobalElementId::with_hash({}, 0));
        }
    };
    for (int frame_number = 0; frame_number < 2; ++frame_number) {
        frame([&](Window& w, App& app) {
            // Stands in for an enclosing element. The window outlives the frame, so this must be
            // popped at the end, or the second frame's paths would start with "workspace" twice.
            w.element_id_stack.push("workspace");
            AnyElement element = AnyElement::make(Recorder{ElementId("pane"), &seen});
            element.prepaint_as_root({}, definite(10, 10), w, app);
            element.paint(w, app);
            // The element must have taken its own id off the stack again, leaving just the one
            // pushed by hand.
            EXPECT_EQ(w.element_id_stack.size(), 1u);
            AnyElement anonymous = AnyElement::make(Recorder{std::nullopt, &seen});
            anonymous.prepaint_as_root({}, definite(10, 10), w, app);
            EXPECT_EQ(w.element_id_stack.size(), 1u);
            w.element_id_stack.pop();
        });
    }
    // Each frame adds three entries for "pane" and two for the anonymous element, which is never
    // painted: 5 a frame, 10 in all. "pane" holds 0 to 2 and 5 to 7, the anonymous one 3, 4, 8 and
    // 9.
    ASSERT_EQ(seen.size(), 10u);
    // The same id in all three phases, and in the next frame.
    for (std::size_t i : {1u, 2u, 5u, 6u, 7u}) {
        EXPECT_EQ(seen[i], seen[0]);
        // Equal ids must also hash alike, or a hash map keyed by them would not find last frame's
        // entry.
        EXPECT_EQ(std::hash<GlobalElementId>{}(seen[i]), std::hash<GlobalElementId>{}(seen[0]));
    }
    EXPECT_EQ(seen[0].ids(), (std::vector<ElementId>{"workspace", "pane"}));
    EXPECT_TRUE(seen[3].ids().empty());  // no id, no global id
}

TEST_F(ElementTest, BoundsIncludeTheSnappedElementOffset)
{
    window.set_scale_factor(2.0f);
    frame([&](Window& w, App& app) {
        Style style;
        style.size = {px(10), px(10)};
        LayoutId id = w.request_layout(style, {}, app);
        // Bounds can be read only once the layout is computed; the offset is pushed later and
        // still counts, so it is added when the bounds are read.
        w.compute_layout(id, definite(100, 100), app);
        // At scale 2 an offset of 0.25 is half a device pixel and rounds toward zero; 0.3 rounds up.
        w.push_element_offset({px(0.25f), px(0.3f)});
        // Vertically, 0.3 times 2 is 0.6 device pixels, which rounds to 1 and is 0.5 again in
        // logical pixels. The size stays 10, since the offset moves the box without stretching it.
        EXPECT_EQ(w.layout_bounds(id), (Bounds<Pixels>{{px(0), px(0.5f)}, {px(10), px(10)}}));
        w.pop_element_offset();
    });
}

TEST_F(ElementTest, AnElementKeptPastItsFrameStopsTheProgram)
{
    std::optional<AnyElement> kept;
    frame([&](Window&, App&) { kept = into_any_element(test_box()); });
    // Asking whether the handle is valid is allowed after the clear; using the element is not.
    EXPECT_FALSE(kept->is_valid());
    // The new frame opens the same arena again, which does not bring the old handle back to life.
    EXPECT_DEATH(frame([&](Window& w, App& app) { kept->request_layout(w, app); }),
                 "attempted to dereference an ArenaRef after its Arena was cleared");
}

TEST_F(ElementTest, AccessibilityNodesForElementsWithIdsAndRoles)
{
    // Set before the frame, so that its phases already run with the tree being built.
    window.a11y.set_building(true);
    frame([&](Window& w, App& app) {
        auto labelled = [](char const* id, A11yRole role) {
            TestBox box = std::move(test_box().with_id(util::SharedString(std::string_view(id)))).w(px(10)).h(px(10));
            box.role = role;
            box.name = id;
            return box;
        };
        // Has a role but no id, the reverse of "group", which has an id but only a generic role.
        // Neither gets a node.
        TestBox no_id = std::move(test_box()).w(px(5));
        no_id.role = A11yRole::Button;
        AnyElement root = into_any_element(std::move(labelled("dialog", A11yRole::Dialog))
                                               .child(labelled("ok", A11yRole::Label))
                                               .child(labelled("ok", A11yRole::Button))  // the same path again
                                               .child(labelled("group", A11yRole::GenericContainer))
                                               .child(std::move(no_id)));
        root.prepaint_as_root({}, definite(100, 100), w, app);
        root.paint(w, app);
    });
    A11yNodeBuilder const& tree = window.a11y.builder();
    ASSERT_EQ(tree.roots().size(), 1u);
    A11yNode const& dialog = *tree.node(tree.roots()[0]);
    EXPECT_EQ(dialog.role, A11yRole::Dialog);
    EXPECT_EQ(dialog.label, "dialog");
    ASSERT_EQ(dialog.children.size(), 1u);  // the second "ok" is not opened; the others have no node
    // Both "ok" boxes have the same id path, and the label role shows that the first one drawn
    // holds the node.
    EXPECT_EQ(tree.node(dialog.children[0])->role, A11yRole::Label);
    // The rectangle is given by its corners. The first child starts at the root's origin and the
    // scale is 1, so its 10 by 10 box ends at 10, 10.
    EXPECT_EQ(tree.node(dialog.children[0])->bounds, (A11yRect{0, 0, 10, 10}));
}

TEST_F(ElementTest, PrepaintAsRootReportsOnlyTheFirstFocusOfTheFrame)
{
    struct Focuser {
        FocusId focus;
        using LayoutState = int;
        using PaintState = int;
        std::optional<ElementId> id() const { return std::nullopt; }
        std::pair<LayoutId, int> request_layout(GlobalElementId const*, Window& w, App& app)
        {
            return {w.request_layout(Style{}, {}, app), 0};
        }
        int prepaint(GlobalElementId const*, Bounds<Pixels>, int&, Window& w, App&)
        {
            // Overwrites whatever focus is there, so the second root does set its own; it is the
            // return value of `prepaint_as_root` that tells them apart.
            w.next_frame_focus = focus;
            return 0;
        }
        void paint(GlobalElementId const*, Bounds<Pixels>, int&, int&, Window&, App&) {}
    };
    frame([&](Window& w, App& app) {
        AnyElement first = AnyElement::make(Focuser{FocusId{1, 1}});
        EXPECT_EQ(first.prepaint_as_root({}, definite(10, 10), w, app), (FocusId{1, 1}));
        AnyElement second = AnyElement::make(Focuser{FocusId{2, 1}});
        // Both roots must be drawn in one frame: the focus left by the first is what makes this
        // call report none.
        EXPECT_EQ(second.prepaint_as_root({}, definite(10, 10), w, app), std::nullopt);
    });
}

TEST_F(ElementTest, EmptyTakesADispatchNodeAndNoRoom)
{
    frame([&](Window& w, App& app) {
        AnyElement root = into_any_element(std::move(test_box()).flex().child(Empty{}).child(std::move(test_box()).w(px(4)).h(px(4))));
        root.prepaint_as_root({}, definite(100, 100), w, app);
        root.paint(w, app);
        // One node each for the root, the `Empty` and the sized box. The count is read inside the
        // frame, while the tree being built is still the next frame's.
        EXPECT_EQ(w.next_frame_dispatch().len(), 3u);
    });
}

}  // namespace
}  // namespace vorn
