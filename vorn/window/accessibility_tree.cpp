#include "vorn/window/accessibility_tree.h"

#include <algorithm>
#include <unordered_set>

#include "util/log.h"

namespace vorn {

namespace {

constexpr std::string_view target = "vorn::window::a11y";

}  // namespace

void A11y::begin_frame(std::optional<std::string> const& title)
{
    builder_.clear();
    focus_.reset();
    active_descendant_.reset();
    focusable_.clear();
    node_bounds_.clear();
    action_handlers_.clear();
    A11yNode root;
    root.role = A11yRole::Window;
    if (title) {
        root.label = *title;
    }
    builder_.open_root(std::move(root));
}

void A11y::set_focus(std::uint64_t node)
{
    auto const focus_handle = focusable(node);
    if (!focus_handle) {
        util::log::warn(target, "a11y: set_focus called for a node that was not registered with set_focusable ({})", node);
    }
    if (node == 0 || builder_.contains(node)) {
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
    if (focus_ == node) {
        util::log::warn(target, "a11y: set_active_descendant called on the focused node ({})", node);
        return;
    }
    if (node != 0 && !builder_.contains(node)) {
        return;
    }
    // Only an item built inside the focused node can be its active item.
    std::vector<std::uint64_t> const open = builder_.open_ids();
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
    action_handlers_[node].emplace_back(action, std::move(handler));
}

std::optional<FocusId> A11y::focusable(std::uint64_t node) const
{
    auto found = focusable_.find(node);
    return found == focusable_.end() ? std::nullopt : std::optional<FocusId>(found->second);
}

std::optional<Bounds<Pixels>> A11y::node_bounds(std::uint64_t node) const
{
    auto found = node_bounds_.find(node);
    return found == node_bounds_.end() ? std::nullopt : std::optional<Bounds<Pixels>>(found->second);
}

bool A11y::run_handlers(A11yActionRequest const& request, Window& window, App& app)
{
    auto found = action_handlers_.find(request.target);
    if (found == action_handlers_.end()) {
        return false;
    }
    auto handlers = std::move(found->second);
    action_handlers_.erase(found);
    bool ran = false;
    for (auto& [action, handler] : handlers) {
        if (action == request.action) {
            handler(request.value, window, app);
            ran = true;
        }
    }
    // Handlers that re-registered for their node during the call are the node's handlers now.
    action_handlers_.try_emplace(request.target, std::move(handlers));
    return ran;
}

A11yTreeUpdate A11y::finish_frame()
{
    if (std::size_t const open = builder_.open_ids().size(); open != 1) {
        util::log::error(target,
                         "a11y: Stack imbalance at end of frame: expected 1 (root), got {}. Some elements may have "
                         "pushed without popping.",
                         open);
    }
    while (!builder_.open_ids().empty()) {
        builder_.pop();
    }

    std::uint64_t focus = focus_.value_or(0);
    if (active_descendant_ == 0u) {
        focus = 0;
    } else if (active_descendant_) {
        if (builder_.contains(*active_descendant_)) {
            focus = *active_descendant_;
        } else {
            util::log::warn(target, "active_descendant set to {}, which is not in the tree", *active_descendant_);
        }
    }

    A11yTreeUpdate update;
    update.nodes = builder_.take_finished();
    std::unordered_set<std::uint64_t> present;
    for (auto const& [id, node] : update.nodes) {
        present.insert(id);
    }
    if (!present.contains(focus)) {
        util::log::error(target,
                         "a11y: Focused node {} is not in the tree ({} nodes). Falling back to root. This is a bug in "
                         "the a11y tree builder.",
                         focus, update.nodes.size());
        focus = 0;
    }
    for (auto& [id, node] : update.nodes) {
        auto const missing = std::ranges::count_if(node.children, [&](std::uint64_t child) { return !present.contains(child); });
        if (missing > 0) {
            util::log::error(target,
                             "a11y: Node {} references {} children not present in the tree. Stripping invalid child "
                             "references.",
                             id, missing);
            std::erase_if(node.children, [&](std::uint64_t child) { return !present.contains(child); });
        }
    }
    update.root = 0;
    update.focus = focus;
    return update;
}

}  // namespace vorn
