// The accessibility tree's updates: made from a frame, applied, and cleared of unreachable nodes.

#include "vorn/a11y/a11y_tree.h"

#include <algorithm>

namespace vorn {

std::optional<A11yTree> A11yTree::from(A11yTreeUpdate update)
{
    if (!update.root) {
        return std::nullopt;
    }
    A11yTree tree;
    tree.root_ = *update.root;
    tree.focus_ = update.focus;
    for (auto& [id, node] : update.nodes) {
        tree.nodes_.insert_or_assign(id, std::move(node));
    }
    if (!tree.nodes_.contains(tree.root_)) {
        return std::nullopt;
    }
    tree.drop_unreachable();
    return tree;
}

std::vector<A11yNotification> A11yTree::apply(A11yTreeUpdate update)
{
    std::vector<A11yNotification> notifications;
    auto const announce = [&](A11yNotification notification) {
        if (std::find(notifications.begin(), notifications.end(), notification) == notifications.end()) {
            notifications.push_back(notification);
        }
    };
    // Only a change of shape can leave nodes unreachable; a frame that changed a text or a name
    // keeps every node and skips the walk over the whole tree.
    bool reshaped = false;
    if (update.root && *update.root != root_) {
        root_ = *update.root;
        reshaped = true;
        announce(A11yNotification::ChildrenChanged);
    }
    for (auto& [id, node] : update.nodes) {
        auto const found = nodes_.find(id);
        if (found != nodes_.end()) {
            if (found->second.value != node.value) {
                announce(A11yNotification::ValueChanged);
            }
            if (found->second.children != node.children) {
                reshaped = true;
                announce(A11yNotification::ChildrenChanged);
            }
            found->second = std::move(node);
        } else {
            reshaped = true;
            nodes_.emplace(id, std::move(node));
        }
    }
    if (update.focus != focus_) {
        focus_ = update.focus;
        announce(A11yNotification::FocusChanged);
    }
    if (reshaped) {
        drop_unreachable();
    }
    return notifications;
}

A11yNode const* A11yTree::node(std::uint64_t id) const
{
    auto const found = nodes_.find(id);
    return found == nodes_.end() ? nullptr : &found->second;
}

void A11yTree::drop_unreachable()
{
    std::unordered_map<std::uint64_t, A11yNode> kept;
    std::vector<std::uint64_t> pending{root_};
    while (!pending.empty()) {
        std::uint64_t const id = pending.back();
        pending.pop_back();
        auto found = nodes_.find(id);
        // A child listed twice, or a cycle, is visited once.
        if (found == nodes_.end() || kept.contains(id)) {
            continue;
        }
        auto const& children = found->second.children;
        pending.insert(pending.end(), children.begin(), children.end());
        kept.emplace(id, std::move(found->second));
    }
    nodes_ = std::move(kept);
}

}  // namespace vorn
