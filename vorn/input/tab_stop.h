#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "vorn/base/focus.h"

namespace vorn {

using TabIndexPath = boost::container::small_vector<std::int64_t, 6>;

// One focus handle recorded in a frame's tab order.
struct TabStopNode {
    TabIndexPath index_path;  // enclosing groups' indices, outermost first, then the handle's own
    std::size_t log_index = 0;  // paint order
    bool tab_stop = false;

    // By index path (a prefix first), then by paint order.
    friend bool operator<(TabStopNode const& a, TabStopNode const& b);
};

// The tab order of one frame: filled in paint order while the frame is built, read by focus
// traversal while it is on screen.
class TabStopMap {
public:
    struct AddHandle {
        FocusHandle handle;
    };
    struct OpenGroup {
        std::int64_t tab_index;
    };
    struct CloseGroup {};
    using Operation = std::variant<AddHandle, OpenGroup, CloseGroup>;

    // Records a focus handle, tab stop or not.
    void insert(FocusHandle const& handle);
    // Nests what is recorded until the group ends under `tab_index`.
    void begin_group(std::int64_t tab_index);
    void end_group();
    // Records again what a stretch of another map's log recorded (a reused view's tab stops).
    void replay(std::span<Operation const> operations);

    std::optional<TabStopNode> next_inner(TabStopNode const& node) const;
    std::optional<TabStopNode> prev_inner(TabStopNode const& node) const;
    // The next (previous) tab stop after the focused id, wrapping around.
    std::optional<FocusHandle> next(std::optional<FocusId> focused) const;
    std::optional<FocusHandle> prev(std::optional<FocusId> focused) const;

    std::vector<Operation> const& log() const { return log_; }

private:
    std::optional<FocusHandle> handle_at(TabStopNode const& node) const;
    // The sequence in order: sorted on the first traversal after an insert that broke the order.
    std::vector<TabStopNode> const& ordered() const;
    // The node of the last handle recorded with `focused`, if any.
    TabStopNode const* node_of(FocusId focused) const;

    std::vector<Operation> log_;
    // A frame records a thousand handles and walks its order only when Tab is pressed, mostly in
    // the order they are painted: each insert appends, and the order is put right when it is read.
    mutable std::vector<TabStopNode> sequence_;
    mutable bool sorted_ = true;
    TabIndexPath open_groups_;
};

}  // namespace vorn
