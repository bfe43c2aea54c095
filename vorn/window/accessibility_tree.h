#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/a11y/a11y_node.h"
#include "vorn/a11y/a11y_tree.h"
#include "vorn/base/focus.h"
#include "vorn/geometry/geometry.h"

namespace vorn {

class App;
class Window;

// What a stretch of the frame's elements gave the accessibility tree, kept with a cached view's
// output (and a deferred draw's): reusing the output puts the same nodes, handlers and focus
// handles into the next tree instead of drawing the elements again to build them.
struct A11yRecord {
    using ActionHandler = std::function<void(std::optional<std::string> const& data, Window&, App&)>;

    // Prepaint's share: the nodes in the order they were closed and those of them that went under
    // the node open when the stretch began, the focus handles and bounds of nodes, and the nodes
    // that claimed to be the focused node's active item.
    SharedA11yNodes nodes;
    std::vector<std::uint64_t> tops;
    std::vector<std::pair<std::uint64_t, FocusId>> focusable;
    std::vector<std::pair<std::uint64_t, Bounds<Pixels>>> bounds;
    std::vector<std::uint64_t> active_descendants;
    // Paint's share: the handlers of the nodes' actions, shared like the nodes with each frame
    // that reuses them.
    struct Handler {
        std::uint64_t node = 0;
        A11yAction action = A11yAction::Focus;
        std::shared_ptr<ActionHandler const> handler;
    };
    std::vector<Handler> handlers;
};

// What a stretch gave the tree with the share of one part of it (`before`) replaced by what that
// part gives now (`now`), for a frame that draws the part again inside the copied stretch: its top
// nodes take the old ones' place among their parent's children. The prepaint share, and the paint
// share.
void splice_prepaint(A11yRecord& whole, A11yRecord const& before, A11yRecord const& now);
void splice_paint(A11yRecord& whole, A11yRecord const& before, A11yRecord const& now);

// A window's accessibility tree while assistive technology is active: each frame builds it afresh
// from the elements that have both an id and a role, with the window's focus and the focused
// node's active descendant, checks it, and hands it to the platform window. Requests from the
// platform are answered by the handlers the nodes' elements registered while painting.
class A11y {
public:
    using ActionHandler = A11yRecord::ActionHandler;

    // Clears the last frame's tree and tables and opens the root node (id 0).
    void begin_frame(std::optional<std::string> const& title);
    // Closes what is still open, repairs what does not fit together (logging each fault) and
    // makes the update: every node, root 0, and the focus. With `changes_only`, for a platform
    // that keeps the tree it was sent, a frame of the last one's shape holds only the nodes that
    // are not the last frame's own: a view drawn again from its record gave the same nodes.
    A11yTreeUpdate finish_frame(bool changes_only = false);
    // The last update did not reach the platform: the next one holds the whole tree.
    void forget_sent() { sent_.clear(); }

    // The window handed the focus on after the frame's elements were built: the node of the
    // handle `focus` is the focused one (none when its element made no node).
    void focus_handed_on(std::optional<FocusId> focus);

    // Whether the frame being drawn builds the tree.
    bool building() const { return building_; }
    void set_building(bool building) { building_ = building; }
    A11yNodeBuilder& builder() { return builder_; }
    // The element of `node` is focused through this focus handle.
    void set_focusable(std::uint64_t node, FocusId focus);
    void set_focus(std::uint64_t node);
    // The active item inside the focused node (the current row of a focused list).
    void set_active_descendant(std::uint64_t node);
    void set_node_bounds(std::uint64_t node, Bounds<Pixels> bounds);
    void on_action(std::uint64_t node, A11yAction action, ActionHandler handler);
    // Says once per focus handle that the focused element made no node, and why.
    void report_missing_node(FocusId focus, std::string_view reason);

    std::optional<std::uint64_t> focus() const { return focus_; }
    std::optional<std::uint64_t> active_descendant() const { return active_descendant_; }
    std::optional<FocusId> focusable(std::uint64_t node) const;
    std::optional<Bounds<Pixels>> node_bounds(std::uint64_t node) const;

    // Where this frame's prepaint stands, to record what follows with `record_prepaint`.
    struct PrepaintMark {
        A11yNodeBuilder::Mark nodes;
        std::size_t focusable = 0;
        std::size_t bounds = 0;
        std::size_t active_descendants = 0;
    };
    PrepaintMark prepaint_mark() const;
    // What the elements gave the tree since `mark`, into `record`'s prepaint share.
    void record_prepaint(PrepaintMark const& mark, A11yRecord& record) const;
    std::size_t paint_mark() const { return handler_log_.size(); }
    void record_paint(std::size_t mark, A11yRecord& record) const;
    // Puts a record's prepaint share into this frame's tree as if its elements had prepainted
    // here: a node whose focus handle is `focused` becomes the focus, and an active item counts
    // only inside the focused node, as when built.
    void replay_prepaint(A11yRecord const& record, std::optional<FocusId> focused);
    void replay_paint(A11yRecord const& record);

    // Calls, in registration order, the node's handlers of the requested action; answers whether
    // any ran. Handlers the calls register for the node meanwhile replace the old ones.
    bool run_handlers(A11yActionRequest const& request, Window& window, App& app);

private:
    bool building_ = false;
    A11yNodeBuilder builder_;
    std::optional<std::uint64_t> focus_;
    std::optional<std::uint64_t> active_descendant_;
    // This frame's calls in the order they came, for records of stretches of it; they answer the
    // questions about a node too (the last call for it holds), which come only from assistive
    // technology's requests, far less often than frames, so a frame keeps no tables beside them.
    std::vector<std::pair<std::uint64_t, FocusId>> focusable_log_;
    std::vector<std::pair<std::uint64_t, Bounds<Pixels>>> bounds_log_;
    std::vector<std::uint64_t> active_descendant_log_;
    std::vector<A11yRecord::Handler> handler_log_;
    // The focus handle whose missing node was last reported, so it is reported once, not each frame.
    std::optional<FocusId> last_warned_focus_;
    // Counts the frames begun, so that a handler that drew a frame is not taken for one of the last.
    std::uint64_t frames_ = 0;
    // The nodes of the last update's frame, by id.
    SharedA11yNodes sent_;
};

}  // namespace vorn
