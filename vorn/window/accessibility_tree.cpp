// Building a frame's accessibility tree, and replaying a reused stretch of it.

#include "vorn/window/accessibility_tree.h"

#include <algorithm>
#include <ranges>
#include <unordered_map>
#include <unordered_set>

#include "util/log.h"

namespace vorn {

namespace {

constexpr std::string_view target = "vorn::window::a11y";

}  // namespace

void A11y::begin_frame(std::optional<std::string> const& title)
{
    // run_handlers compares this count before and after its calls, to notice a handler that began
    // a new frame and so emptied the handler log.
    ++frames_;
    // The last warned focus handle and the sent nodes are left alone: both are compared across
    // frames.
    builder_.clear();
    focus_.reset();
    active_descendant_.reset();
    focusable_log_.clear();
    bounds_log_.clear();
    active_descendant_log_.clear();
    handler_log_.clear();
    A11yNode root;
    root.role = A11yRole::Window;
    if (title) {
        root.label = *title;
    }
    // The root stays open for the whole frame, so elements' nodes land under it; finish_frame
    // closes it.
    builder_.open_root(std::move(root));
}

// Appends even when the node is already logged. Lookups take the latest entry, and keeping call
// order is what lets a mark cut out a stretch.
void A11y::set_focusable(std::uint64_t node, FocusId focus) { focusable_log_.emplace_back(node, focus); }

void A11y::set_node_bounds(std::uint64_t node, Bounds<Pixels> bounds) { bounds_log_.emplace_back(node, bounds); }

void A11y::set_focus(std::uint64_t node)
{
    // The handle is looked up in the log, so set_focusable has to come first. Without it the focus
    // is still taken if the node exists, and only the warning tells.
    auto const focus_handle = focusable(node);
    if (!focus_handle) {
        util::log::warn(target, "a11y: set_focus called for a node that was not registered with set_focusable ({})", node);
    }
    if (node == 0 || builder_.contains(node)) {
        // Once a focused element does have a node, the remembered handle is dropped, so a later
        // loss of the node is reported again.
        last_warned_focus_.reset();
        if (focus_) {
            util::log::warn(target, "a11y: set_focus called more than once in a single frame; using last-wins ({})", node);
        }
        focus_ = node;
        return;
    }
    // The element is focused but made no node: say so once per focus handle, not every frame.
    if (focus_handle) {
        report_missing_node(*focus_handle, "it has an id but no role");
    }
}

void A11y::report_missing_node(FocusId focus, std::string_view reason)
{
    // Only the latest handle is remembered: focus going from A to B and back to A, none with a
    // node, is reported three times.
    if (last_warned_focus_ == focus) {
        return;
    }
    last_warned_focus_ = focus;
    util::log::info(target,
                    "a11y: focused element ({}) has no accessibility node ({}); assistive technology will "
                    "announce the whole window instead. Give it both an `.id(...)` and a `.role(...)` to expose it.",
                    focus.debug_text(), reason);
}

void A11y::set_active_descendant(std::uint64_t node)
{
    // Logged before the checks below, so a record keeps a claim that is refused now. A replay
    // judges it afresh against the focus of its own frame.
    active_descendant_log_.push_back(node);
    if (focus_ == node) {
        util::log::warn(target, "a11y: set_active_descendant called on the focused node ({})", node);
        return;
    }
    // Zero names the root and passes; finish_frame then reports the root as focused.
    if (node != 0 && !builder_.contains(node)) {
        return;
    }
    // Only an item built inside the focused node can be its active item.
    std::vector<std::uint64_t> const open = builder_.open_ids();
    // The last open id is left out of the search, because a node is not inside itself. With {0, 5,
    // 9} open, a focus of 5 passes and a focus of 9 does not. The empty test must come first, as
    // end() - 1 needs an element. The focus must already be set, or the claim is refused.
    bool const inside_focus =
        focus_ && !open.empty() && std::find(open.begin(), open.end() - 1, *focus_) != open.end() - 1;
    if (!inside_focus) {
        return;
    }
    if (active_descendant_) {
        util::log::warn(target, "a11y: multiple nodes claimed the active descendant this frame; using last-wins ({})", node);
    }
    active_descendant_ = node;
}

void A11y::on_action(std::uint64_t node, A11yAction action, ActionHandler handler)
{
    // Held by shared pointer so that records and the frames replaying them use the same handler
    // object without copying the callable.
    handler_log_.push_back({node, action, std::make_shared<ActionHandler const>(std::move(handler))});
}

A11y::PrepaintMark A11y::prepaint_mark() const
{
    // These are positions in this frame's logs, so a mark means nothing once begin_frame has
    // cleared them. Handlers have their own mark, since they are registered in paint.
    return {builder_.mark(), focusable_log_.size(), bounds_log_.size(), active_descendant_log_.size()};
}

namespace {

template <typename T>
void append_since(std::vector<T>& to, std::vector<T> const& from, std::size_t mark)
{
    // A mark past the end copies nothing: mark 5 on a log of 3 is cut to 3. The entries are added
    // to what the target already holds.
    to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(std::min(mark, from.size())), from.end());
}

}  // namespace

void A11y::record_prepaint(PrepaintMark const& mark, A11yRecord& record) const
{
    builder_.copy_since(mark.nodes, record.nodes, record.tops);
    append_since(record.focusable, focusable_log_, mark.focusable);
    append_since(record.bounds, bounds_log_, mark.bounds);
    append_since(record.active_descendants, active_descendant_log_, mark.active_descendants);
}

void A11y::record_paint(std::size_t mark, A11yRecord& record) const { append_since(record.handlers, handler_log_, mark); }

void A11y::replay_prepaint(A11yRecord const& record, std::optional<FocusId> focused)
{
    // The nodes go in first, because set_focus and the active item checks below ask the builder
    // whether a node exists.
    builder_.adopt(record.nodes, record.tops);
    for (auto const& [node, focus] : record.focusable) {
        set_focusable(node, focus);
        // An empty `focused` equals no handle, so nothing is focused then. The handle was logged
        // just above, where set_focus looks for it.
        if (focus == focused) {
            set_focus(node);
        }
    }
    for (auto const& [node, bounds] : record.bounds) {
        set_node_bounds(node, bounds);
    }
    if (record.active_descendants.empty() || !focus_) {
        return;
    }
    // The focused node is either open around the replayed nodes or one of them; an item is active
    // only below it.
    std::vector<std::uint64_t> const open = builder_.open_ids();
    // Unlike in set_active_descendant, the last open id counts here: the replayed nodes are
    // adopted beneath it, so its being focused puts them all inside the focus.
    bool const around = std::find(open.begin(), open.end(), *focus_) != open.end();
    std::unordered_set<std::uint64_t> below;
    if (!around) {
        std::unordered_map<std::uint64_t, A11yNode const*> nodes;
        for (auto const& [id, node] : record.nodes) {
            nodes.emplace(id, node.get());
        }
        std::vector<std::uint64_t> pending;
        // When the focused node is not in the record either, nothing is collected and every claim
        // is turned down.
        if (auto found = nodes.find(*focus_); found != nodes.end()) {
            pending = found->second->children;
        }
        while (!pending.empty()) {
            std::uint64_t const id = pending.back();
            pending.pop_back();
            // An id is expanded only the first time it is met, so the walk ends even if children
            // repeat. From a focus with children 6 and 7, where 7 holds 8, it collects 6, 7 and 8
            // but not the focus itself.
            if (below.insert(id).second) {
                if (auto found = nodes.find(id); found != nodes.end()) {
                    pending.insert(pending.end(), found->second->children.begin(), found->second->children.end());
                }
            }
        }
    }
    for (std::uint64_t node : record.active_descendants) {
        active_descendant_log_.push_back(node);
        if (node == *focus_ || !builder_.contains(node) || (!around && !below.contains(node))) {
            continue;
        }
        if (active_descendant_) {
            util::log::warn(target, "a11y: multiple nodes claimed the active descendant this frame; using last-wins ({})", node);
        }
        active_descendant_ = node;
    }
}

void A11y::replay_paint(A11yRecord const& record)
{
    handler_log_.insert(handler_log_.end(), record.handlers.begin(), record.handlers.end());
}

namespace {

std::unordered_set<std::uint64_t> ids_of(A11yRecord const& record)
{
    std::unordered_set<std::uint64_t> ids;
    for (auto const& [id, node] : record.nodes) {
        ids.insert(id);
    }
    return ids;
}

// Puts `now` where the run of `before` stands in `children` (or at the end, when it is not there).
void replace_run(std::vector<std::uint64_t>& children, std::vector<std::uint64_t> const& before,
                 std::vector<std::uint64_t> const& now)
{
    // `before` must not be empty. Only its first id is looked for and the rest is taken by count,
    // so the run has to stand together: {2, 5, 6, 9} with before {5, 6} and now {7} becomes {2, 7,
    // 9}.
    auto const first = std::ranges::find(children, before.front());
    auto const at = children.erase(first, std::min(children.end(), first + static_cast<std::ptrdiff_t>(before.size())));
    children.insert(at, now.begin(), now.end());
}

}  // namespace

void splice_prepaint(A11yRecord& whole, A11yRecord const& before, A11yRecord const& now)
{
    // The old entries are erased before the new ones are appended; the other way round, an id
    // present in both would lose its new entries too.
    std::unordered_set<std::uint64_t> const gone = ids_of(before);
    auto const was_there = [&](auto const& entry) { return gone.contains(entry.first); };
    std::erase_if(whole.nodes, was_there);
    std::erase_if(whole.focusable, was_there);
    std::erase_if(whole.bounds, was_there);
    std::erase_if(whole.active_descendants, [&](std::uint64_t id) { return gone.contains(id); });
    if (!before.tops.empty()) {
        bool placed = false;
        for (auto& [id, node] : whole.nodes) {
            if (std::ranges::find(node->children, before.tops.front()) != node->children.end()) {
                // Other records share the parent as it was.
                auto parent = std::make_shared<A11yNode>(*node);
                replace_run(parent->children, before.tops, now.tops);
                node = std::move(parent);
                placed = true;
                break;
            }
        }
        // With no parent among the nodes, the part sat directly under the node open when the whole
        // stretch began, so its place is in the top list.
        if (!placed) {
            replace_run(whole.tops, before.tops, now.tops);
        }
    }
    whole.nodes.insert(whole.nodes.end(), now.nodes.begin(), now.nodes.end());
    whole.focusable.insert(whole.focusable.end(), now.focusable.begin(), now.focusable.end());
    whole.bounds.insert(whole.bounds.end(), now.bounds.begin(), now.bounds.end());
    whole.active_descendants.insert(whole.active_descendants.end(), now.active_descendants.begin(),
                                    now.active_descendants.end());
}

void splice_paint(A11yRecord& whole, A11yRecord const& before, A11yRecord const& now)
{
    // The handlers to drop are found through the ids of `before.nodes`, so `before` needs its
    // prepaint share here as well.
    std::unordered_set<std::uint64_t> const gone = ids_of(before);
    std::erase_if(whole.handlers, [&](A11yRecord::Handler const& handler) { return gone.contains(handler.node); });
    whole.handlers.insert(whole.handlers.end(), now.handlers.begin(), now.handlers.end());
}

namespace {

// What the last call for `node` in `log` said.
template <typename T>
std::optional<T> last_for(std::vector<std::pair<std::uint64_t, T>> const& log, std::uint64_t node)
{
    // Searched from the back: with entries for 4, 7 and 4 again, asking for 4 gives the third.
    auto const found = std::ranges::find(log | std::views::reverse, node, &std::pair<std::uint64_t, T>::first);
    return found == log.rend() ? std::nullopt : std::optional<T>(found->second);
}

}  // namespace

std::optional<FocusId> A11y::focusable(std::uint64_t node) const { return last_for(focusable_log_, node); }

std::optional<Bounds<Pixels>> A11y::node_bounds(std::uint64_t node) const { return last_for(bounds_log_, node); }

bool A11y::run_handlers(A11yActionRequest const& request, Window& window, App& app)
{
    // Held apart from the log: a handler may register others, which moves it.
    std::vector<std::shared_ptr<ActionHandler const>> handlers;
    for (A11yRecord::Handler const& registered : handler_log_) {
        if (registered.node == request.target && registered.action == request.action) {
            handlers.push_back(registered.handler);
        }
    }
    // Both are taken before the calls. If a handler begins a frame, the log is cleared and the
    // mark no longer fits it, so the frame test comes before any use of the mark.
    std::uint64_t const frame = frames_;
    std::size_t const mark = handler_log_.size();
    for (auto const& handler : handlers) {
        (*handler)(request.value, window, app);
    }
    // Handlers that re-registered for their node during the call are the node's handlers now.
    if (frame == frames_ && std::any_of(handler_log_.begin() + static_cast<std::ptrdiff_t>(mark), handler_log_.end(),
                                        [&](A11yRecord::Handler const& h) { return h.node == request.target; })) {
        // Counts the entries visited, so that only those older than the mark are dropped. With
        // mark 3 and five entries, the node's handlers among the first three go and the last two
        // stay. Its handlers for other actions go too.
        std::size_t at = 0;
        std::erase_if(handler_log_, [&](A11yRecord::Handler const& h) { return at++ < mark && h.node == request.target; });
    }
    return !handlers.empty();
}

A11yTreeUpdate A11y::finish_frame(bool changes_only)
{
    if (std::size_t const open = builder_.open_ids().size(); open != 1) {
        util::log::error(target,
                         "a11y: Stack imbalance at end of frame: expected 1 (root), got {}. Some elements may have "
                         "pushed without popping.",
                         open);
    }
    // Closes the root as well, so that it is among the finished nodes.
    while (!builder_.open_ids().empty()) {
        builder_.pop();
    }

    std::uint64_t focus = focus_.value_or(0);
    // An active item of zero overrides the focused node; an unset one does not equal zero and
    // leaves the focus as it was.
    if (active_descendant_ == 0u) {
        focus = 0;
    } else if (active_descendant_) {
        if (builder_.contains(*active_descendant_)) {
            focus = *active_descendant_;
        } else {
            util::log::warn(target, "active_descendant set to {}, which is not in the tree", *active_descendant_);
        }
    }

    // Every finished node is one the builder used, or the root.
    auto const present = [&](std::uint64_t id) { return id == 0 || builder_.contains(id); };
    // `present` still asks the builder about ids after this, so taking the nodes must leave its
    // ids in place.
    SharedA11yNodes nodes = builder_.take_finished();
    if (!present(focus)) {
        util::log::error(target,
                         "a11y: Focused node {} is not in the tree ({} nodes). Falling back to root. This is a bug in "
                         "the a11y tree builder.",
                         focus, nodes.size());
        focus = 0;
    }
    for (auto& [id, node] : nodes) {
        auto const missing = std::ranges::count_if(node->children, [&](std::uint64_t child) { return !present(child); });
        if (missing > 0) {
            util::log::error(target,
                             "a11y: Node {} references {} children not present in the tree. Stripping invalid child "
                             "references.",
                             id, missing);
            // Records share the node as it was built.
            auto repaired = std::make_shared<A11yNode>(*node);
            std::erase_if(repaired->children, [&](std::uint64_t child) { return !present(child); });
            node = std::move(repaired);
        }
    }

    // A node the last frame held too, the same one, is where the platform keeps it; a frame that
    // adds, removes or moves a node sends every node, so that the platform's tree, which drops the
    // nodes it cannot reach, never misses one the frame holds.
    auto const last = [&](std::uint64_t id) -> A11yNode const* {
        // A binary search, which relies on sent_ having been sorted by id when it was stored.
        auto const found = std::ranges::lower_bound(sent_, id, {}, &SharedA11yNodes::value_type::first);
        return found == sent_.end() || found->first != id ? nullptr : found->second.get();
    };
    // After forget_sent the sent list is empty, so the sizes differ and everything is sent.
    bool whole = !changes_only || nodes.size() != sent_.size();
    for (std::size_t i = 0; i < nodes.size() && !whole; ++i) {
        A11yNode const* before = last(nodes[i].first);
        // The same object needs no comparison. A new object with the same children changed only
        // its own content and can be sent alone; an unknown id or changed children force the whole
        // tree.
        whole = !before || (before != nodes[i].second.get() && before->children != nodes[i].second->children);
    }
    A11yTreeUpdate update;
    update.nodes.reserve(nodes.size());
    for (auto const& [id, node] : nodes) {
        // Comparing addresses is enough because sent_ keeps the last nodes alive, so a new node
        // cannot have an old one's address. A repaired node is a new object and is sent again.
        if (whole || last(id) != node.get()) {
            update.nodes.emplace_back(id, *node);
        }
    }
    // Sorted and stored only now, since `last` reads the previous frame's nodes while the update
    // is filled.
    std::ranges::sort(nodes, {}, &SharedA11yNodes::value_type::first);
    sent_ = std::move(nodes);
    update.root = 0;
    update.focus = focus;
    return update;
}

void A11y::focus_handed_on(std::optional<FocusId> focus)
{
    focus_.reset();
    // The active item belonged to the node that had the focus before, so it goes with it.
    active_descendant_.reset();
    if (!focus) {
        return;
    }
    for (auto const& [node, id] : focusable_log_) {
        // Entries whose element made no node are passed over. If none fits, the focus stays unset
        // and finish_frame reports the root.
        if (id == *focus && builder_.contains(node)) {
            focus_ = node;
            return;
        }
    }
}

}  // namespace vorn
