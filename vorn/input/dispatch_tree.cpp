// The dispatch tree built each frame: its nodes, their key contexts, listeners and focus.

#include "vorn/input/dispatch_tree.h"

#include <algorithm>

#include <fmt/format.h>

#include "util/fatal.h"

namespace vorn {

// Holds one frame's dispatch nodes in a flat vector, linked by parent ids, and resolves keystrokes
// against the key contexts on a path through them. While building, three stacks track the open
// nodes, contexts and views; they have to move together, because contexts, focus and listeners
// attach to the top node. Queries climb from a node to its root and reverse the result, so paths
// read root first. Key dispatch asks the keymap about the whole typed sequence and, when that no
// longer matches, splits it into replays.
DispatchTree::DispatchTree(std::shared_ptr<KeymapCell> keymap, std::shared_ptr<ActionRegistry const> actions)
    : keymap_(std::move(keymap)), actions_(std::move(actions))
{
}

// ---- building ------------------------------------------------------------------------------

DispatchNodeId DispatchTree::push_node()
{
    // Stays empty when no node is open, which makes the new node a root.
    std::optional<DispatchNodeId> parent;
    if (!open_nodes_.empty()) {
        parent = open_nodes_.back();
    }
    // The id is the index the node is about to take. Ids survive growth of `nodes_`; references to
    // nodes do not.
    DispatchNodeId const id = nodes_.size();
    nodes_.push_back(DispatchNode{.parent = parent});
    open_nodes_.push_back(id);
    return id;
}

void DispatchTree::pop_node()
{
    DispatchNode const& node = active_node();
    // Only a node that set a context or view takes an entry off these stacks, so the entries of
    // its ancestors stay in place.
    if (node.key_context && !open_contexts_.empty()) {
        open_contexts_.pop_back();
    }
    if (node.view && !open_views_.empty()) {
        open_views_.pop_back();
    }
    open_nodes_.pop_back();
}

void DispatchTree::set_active_node(DispatchNodeId id)
{
    DispatchNode const& target = node(id);
    // Closes nodes until the target's parent is on top. For a root target no open node matches an
    // empty parent, so everything is closed. A move between siblings closes just the first sibling
    // and whatever is open below it.
    while (!open_nodes_.empty() && std::optional(open_nodes_.back()) != target.parent) {
        pop_node();
    }
    std::optional<DispatchNodeId> top;
    if (!open_nodes_.empty()) {
        top = open_nodes_.back();
    }
    // Also true for a root once the stack is empty, as both sides are then empty. The target's own
    // view and context go back on the stacks so that a later `pop_node` finds them to remove.
    if (top == target.parent) {
        open_nodes_.push_back(id);
        if (target.view) {
            open_views_.push_back(*target.view);
        }
        if (target.key_context) {
            open_contexts_.push_back(*target.key_context);
        }
        return;
    }
    // No node is open but this one has a parent: rebuild the stacks from the root.
    std::optional<DispatchNodeId> current = id;
    // The climb collects entries from the target up to the root, so the three stacks come out
    // backwards and are reversed afterwards.
    while (current) {
        DispatchNode const& n = node(*current);
        if (n.key_context) {
            open_contexts_.push_back(*n.key_context);
        }
        if (n.view) {
            open_views_.push_back(*n.view);
        }
        open_nodes_.push_back(*current);
        current = n.parent;
    }
    std::reverse(open_nodes_.begin(), open_nodes_.end());
    std::reverse(open_contexts_.begin(), open_contexts_.end());
    std::reverse(open_views_.begin(), open_views_.end());
}

// Nodes and the focus and view indexes stay, so `set_active_node` can still reopen a node by its
// id.
void DispatchTree::close_nodes()
{
    open_nodes_.clear();
    open_contexts_.clear();
    open_views_.clear();
}

DispatchTree::ReusedSubtree DispatchTree::reuse_subtree(DispatchNodeId start, DispatchNodeId end,
                                                       DispatchTree const& source, std::optional<FocusId> focus,
                                                       NodeMap const* outside)
{
    // Ids are indexes into `source`, and `end` is exclusive, so it may equal the node count. An
    // empty range copies nothing.
    if (start > end || end > source.nodes_.size()) {
        util::fatal(fmt::format("range end index {} out of range for slice of length {}", end, source.nodes_.size()));
    }
    // Copied nodes are never opened, so the active node stays the same throughout the copy.
    std::optional<DispatchNodeId> const parent = active_node_id();
    ReusedSubtree reused{start, nodes_.size(), false};
    for (DispatchNodeId i = start; i < end; ++i) {
        DispatchNodeId const id = nodes_.size();
        DispatchNode& node = nodes_.emplace_back(source.nodes_[i]);
        bool const inside = node.parent && *node.parent >= start && *node.parent < end;
        if (inside) {
            // With start 10, end 15 and a new start of 4, a parent id of 12 becomes 12 - 10 + 4 =
            // 6.
            node.parent = *node.parent - start + reused.new_start;
        } else if (outside && node.parent) {
            // The callback receives the parent's id in `source` and must return its id in this
            // tree.
            node.parent = (*outside)(*node.parent);
        } else {
            // Top nodes of the range hang under the active node, or become roots when none is
            // open.
            node.parent = parent;
        }
        if (node.focus) {
            // The indexes must point at the copy, since the old id belongs to `source`. An id
            // already present moves to the newer node.
            node_by_focus_.insert_or_assign(*node.focus, id);
            // `node.focus` holds a value here, so an empty `focus` matches no node.
            reused.contains_focus = reused.contains_focus || node.focus == focus;
        }
        if (node.view) {
            node_by_view_.insert_or_assign(*node.view, id);
        }
    }
    return reused;
}

DispatchNode& DispatchTree::active_node()
{
    if (open_nodes_.empty()) {
        util::fatal("no dispatch node is open");
    }
    return nodes_[open_nodes_.back()];
}

std::optional<DispatchNodeId> DispatchTree::active_node_id() const
{
    if (open_nodes_.empty()) {
        return std::nullopt;
    }
    return open_nodes_.back();
}

void DispatchTree::set_key_context(KeyContext context)
{
    // Copied to the stack first, because the next line moves `context` into the node.
    open_contexts_.push_back(context);
    active_node().key_context = std::move(context);
}

void DispatchTree::set_focus_id(FocusId id)
{
    active_node().focus = id;
    node_by_focus_.insert_or_assign(id, open_nodes_.back());
}

void DispatchTree::set_view_id(EntityId id)
{
    // A node inside the same view is left unmarked. It adds no stack entry, so closing it does not
    // remove the entry of the outer node.
    if (!open_views_.empty() && open_views_.back() == id) {
        return;
    }
    DispatchNode& active = active_node();
    active.view = id;
    node_by_view_.insert_or_assign(id, open_nodes_.back());
    open_views_.push_back(id);
}

void DispatchTree::on_key_event(KeyListener listener) { active_node().key_listeners.push_back(std::move(listener)); }

void DispatchTree::on_modifiers_changed(ModifiersChangedListener listener)
{
    active_node().modifiers_changed_listeners.push_back(std::move(listener));
}

void DispatchTree::on_action(TypeId action_type, ActionListener listener)
{
    active_node().action_listeners.push_back(DispatchActionListener{action_type, std::move(listener)});
}

// Drops the frame's nodes and indexes but keeps the keymap and the action registry for the next
// build.
void DispatchTree::clear()
{
    open_nodes_.clear();
    open_contexts_.clear();
    open_views_.clear();
    nodes_.clear();
    node_by_focus_.clear();
    node_by_view_.clear();
}

// ---- queries -------------------------------------------------------------------------------

std::optional<DispatchNodeId> DispatchTree::view_node_id(EntityId view) const
{
    auto it = node_by_view_.find(view);
    return it == node_by_view_.end() ? std::nullopt : std::optional<DispatchNodeId>(it->second);
}

DispatchNode const& DispatchTree::node(DispatchNodeId id) const
{
    if (id >= nodes_.size()) {
        util::fatal(fmt::format("index out of bounds: the len is {} but the index is {}", nodes_.size(), id));
    }
    return nodes_[id];
}

std::optional<DispatchNodeId> DispatchTree::focusable_node_id(FocusId id) const
{
    auto it = node_by_focus_.find(id);
    return it == node_by_focus_.end() ? std::nullopt : std::optional(it->second);
}

DispatchPath DispatchTree::dispatch_path(DispatchNodeId target) const
{
    DispatchPath path;
    std::optional<DispatchNodeId> current = target;
    while (current) {
        path.push_back(*current);
        // An id outside the tree ends the climb instead of stopping the program; it remains in the
        // path, where `node` would reject it.
        current = *current < nodes_.size() ? nodes_[*current].parent : std::nullopt;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Lists the focus ids from the outermost ancestor down to the element's own node, skipping nodes
// without one. An id not in this frame gives an empty path.
FocusPath DispatchTree::focus_path(FocusId id) const
{
    FocusPath path;
    std::optional<DispatchNodeId> current = focusable_node_id(id);
    while (current) {
        DispatchNode const& n = node(*current);
        if (n.focus) {
            path.push_back(*n.focus);
        }
        current = n.parent;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool DispatchTree::focus_contains(FocusId parent, FocusId child) const
{
    // An id contains itself even when this frame has no node for it.
    if (parent == child) {
        return true;
    }
    auto const parent_node = focusable_node_id(parent);
    if (!parent_node) {
        return false;
    }
    std::optional<DispatchNodeId> current = focusable_node_id(child);
    while (current) {
        if (*current == *parent_node) {
            return true;
        }
        current = node(*current).parent;
    }
    return false;
}

// Looks at the target and its ancestors by action type alone; the action's data plays no part and
// no listener is called.
bool DispatchTree::is_action_available(Action const& action, DispatchNodeId target) const
{
    TypeId const type = action.type_id();
    for (DispatchNodeId id : dispatch_path(target)) {
        for (auto const& listener : node(id).action_listeners) {
            if (listener.action_type == type) {
                return true;
            }
        }
    }
    return false;
}

std::vector<KeyContext> DispatchTree::context_stack(std::span<DispatchNodeId const> path) const
{
    std::vector<KeyContext> contexts;
    contexts.reserve(4);
    for (DispatchNodeId id : path) {
        if (auto const& context = node(id).key_context) {
            contexts.push_back(*context);
        }
    }
    return contexts;
}

DispatchTree::BindingsForInput DispatchTree::bindings_for_input(std::span<Keystroke const> input,
                                                                std::span<DispatchNodeId const> path) const
{
    BindingsForInput result;
    // Contexts are gathered first because the keymap matches against them; they are returned too,
    // so callers need not walk the path again.
    result.contexts = context_stack(path);
    auto keymap = keymap_->borrow();
    auto resolution = keymap->resolve_bindings_for_input(input, result.contexts);
    result.bindings = std::move(resolution.bindings);
    result.pending = resolution.pending;
    return result;
}

KeyDispatchOutcome DispatchTree::dispatch_key(TypedKeystrokes pending, Keystroke const& keystroke,
                                              std::span<DispatchNodeId const> path) const
{
    TypedKeystrokes input = std::move(pending);
    input.push_back(keystroke);
    auto found = bindings_for_input(input, path);

    KeyDispatchOutcome outcome;
    // Waiting for a longer sequence wins over a binding that is already complete. The found
    // bindings are not returned, only flagged, and the typed keys go back to the caller to pass in
    // with the next keystroke.
    if (found.pending) {
        outcome.pending = std::move(input);
        outcome.prefix_has_binding = !found.bindings.empty();
        outcome.contexts = std::move(found.contexts);
        return outcome;
    }
    if (!found.bindings.empty()) {
        outcome.bindings = std::move(found.bindings);
        outcome.contexts = std::move(found.contexts);
        return outcome;
    }
    // A lone keystroke with no match has nothing older to give up. It ends the recursion with
    // empty bindings and only the contexts filled in.
    if (input.size() == 1) {
        outcome.contexts = std::move(found.contexts);
        return outcome;
    }
    // The sequence broke: give up its oldest bound part and try the new keystroke after the rest.
    input.pop_back();
    // Say `a b` is pending, `c` arrives and only `a` is bound. `a` becomes a replay, `b` remains,
    // and `c` is tried again after `b`. At least one key leaves each time, so the recursion ends.
    auto [remaining, replays] = replay_prefix(std::move(input), path);
    KeyDispatchOutcome after = dispatch_key(std::move(remaining), keystroke, path);
    // Replays from the deeper call hold later keys, so they go behind the ones found here to keep
    // typing order.
    for (auto& replay : after.replays) {
        replays.push_back(std::move(replay));
    }
    after.replays = std::move(replays);
    return after;
}

std::pair<TypedKeystrokes, ReplayList> DispatchTree::replay_prefix(TypedKeystrokes input,
                                                                   std::span<DispatchNodeId const> path) const
{
    if (input.empty()) {
        util::fatal("assertion failed: index < len");
    }
    ReplayList replays;
    // The longest bound prefix wins: for three keys it tries 3, 2, then 1. Stopping at 1 also
    // keeps the unsigned counter from wrapping below zero.
    for (std::size_t end = input.size(); end >= 1; --end) {
        auto found = bindings_for_input(std::span<Keystroke const>(input.data(), end), path);
        if (!found.bindings.empty()) {
            // The replay carries the prefix's last keystroke, the one that completed the binding.
            // It is copied before the erase shifts the keys.
            replays.push_back(Replay{input[end - 1], std::move(found.bindings)});
            input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(end));
            return {std::move(input), std::move(replays)};
        }
    }
    // No prefix is bound, so the first key is given up with empty bindings. Callers rely on this
    // progress to finish.
    replays.push_back(Replay{input.front(), {}});
    input.erase(input.begin());
    return {std::move(input), std::move(replays)};
}

// Settles a pending sequence when no further key is to be matched with it. With only `a b` bound,
// `a b c` gives a replay of `b` with its bindings, then `c` with none. The input must not be
// empty, as `replay_prefix` stops the program on that.
ReplayList DispatchTree::flush_dispatch(TypedKeystrokes input, std::span<DispatchNodeId const> path) const
{
    auto [remaining, replays] = replay_prefix(std::move(input), path);
    if (!remaining.empty()) {
        for (auto& replay : flush_dispatch(std::move(remaining), path)) {
            replays.push_back(std::move(replay));
        }
    }
    return replays;
}

}  // namespace vorn
