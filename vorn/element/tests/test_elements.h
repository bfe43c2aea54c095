/*
 * Supplies a frame runner and a plain container element for element tests. The runner calls its
 * callback inside an app update and an ElementArenaScope, and the callback itself has to drive the
 * element phases in order. The container passes each phase on to its children: layout collects
 * their ids, prepaint keeps the bounds it was given, and paint draws nothing of its own. With a
 * log attached, a box writes its entry before its children run, so boxes that share a log appear
 * parent first.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vorn/application/test_app_context.h"
#include "vorn/base/arena.h"
#include "vorn/element/element.h"
#include "vorn/element/parent_element.h"
#include "vorn/style/styled.h"
#include "vorn/window/window.h"

namespace vorn::testing {

// One frame of elements: what `f` makes lives in `arena`, which is cleared at the frame's end, as
// are the window's layout nodes.
template <typename F>
void in_element_frame(TestAppContext& cx, Arena& arena, Window& window, F&& f)
{
    cx.update([&](App& app) {
        // Declared outside the inner block to carry the exit result past the end of the scope: the
        // arena is cleared only once the scope, and whatever f held locally, is gone.
        std::optional<ArenaClearNeeded> clear;
        {
            ElementArenaScope scope(arena);
            f(window, app);
            window.layout_engine().clear();
            clear = scope.exit(arena);
        }
        clear->clear(arena);
    });
}

// A container for element tests: a style, an optional id and role, children, and a log of what
// each phase saw.
struct TestBox : Styled<TestBox>, ParentElement<TestBox> {
    struct LayoutState {
        std::vector<LayoutId> children;
    };
    struct PaintState {
        Bounds<Pixels> bounds;
    };

    StyleRefinement base;
    std::optional<ElementId> element_id;
    std::optional<A11yRole> role;
    ElementChildren child_list;
    // Not owned, so the vector must outlive the box. Null, the default, turns recording off.
    std::vector<std::string>* log = nullptr;
    std::string name;

    StyleRefinement& style() { return base; }
    ElementChildren& children_list() { return child_list; }
    TestBox named(std::string n, std::vector<std::string>* l) &&
    {
        name = std::move(n);
        log = l;
        return std::move(*this);
    }
    TestBox with_id(ElementId id) &&
    {
        element_id = std::move(id);
        return std::move(*this);
    }

    std::optional<ElementId> id() const { return element_id; }
    std::optional<A11yRole> a11y_role() const { return role; }
    void write_a11y_info(A11yNode& node) const { node.label = name; }

    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app)
    {
        record("request_layout");
        LayoutState state;
        // Children go first because their layout ids are an argument of this box's own layout
        // request.
        for (AnyElement& child : child_list) {
            state.children.push_back(child.request_layout(window, app));
        }
        Style s;
        s.refine(base);
        return {window.request_layout(s, state.children, app), std::move(state)};
    }
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState&, Window& window, App& app)
    {
        record("prepaint");
        for (AnyElement& child : child_list) {
            child.prepaint(window, app);
        }
        return {bounds};
    }
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window& window, App& app)
    {
        record("paint");
        for (AnyElement& child : child_list) {
            child.paint(window, app);
        }
    }

    void record(char const* phase) const
    {
        // A box named "a" logs "a prepaint" in that phase.
        if (log) {
            log->push_back(name + " " + phase);
        }
    }
};

inline TestBox test_box()
{
    return TestBox{};
}

}  // namespace vorn::testing
