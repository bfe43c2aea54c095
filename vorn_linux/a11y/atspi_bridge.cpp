// One window's accessibility tree on the accessibility bus.

#include "vorn_linux/a11y/atspi_bridge.h"

#include <algorithm>

#include "vorn_linux/a11y/atspi_connection.h"
#include "vorn_linux/a11y/atspi_events.h"

namespace vorn_linux {

// Feeds one window's accessibility tree to a shared bus connection and answers lookups on it.
// `init` registers the window and turns the adapter on if an assistive technology is already
// present; until the adapter is activated, tree updates are dropped. Each later update is cut down
// to its changes, turned into events against the old tree, applied, and only then emitted. Lookups
// read the adapter's tree first and fall back to `focus_left_`, which keeps what the last focus
// move left behind.
AtspiBridge::AtspiBridge(std::shared_ptr<AtspiConnection> connection) : connection_(std::move(connection)) {}

AtspiBridge::~AtspiBridge()
{
    if (number_ != 0) {
        connection_->remove_window(number_);
    }
}

void AtspiBridge::init(vorn::A11yAdapter::Activation activation, vorn::A11yAdapter::ActionHandler action,
                       std::move_only_function<void()>)
{
    // Deactivation is never reported: a client that stops listening may come back, and the tree
    // it left would then be stale.
    adapter_.emplace(std::move(activation), std::move(action));
    // The adapter has to exist by now, since `activate` returns at once without one.
    number_ = connection_->add_window(*this);
    if (connection_->assistive_technology_present()) {
        activate();
    }
}

void AtspiBridge::activate()
{
    if (!adapter_ || adapter_->activated()) {
        return;
    }
    adapter_->activate();
    parents_stale_ = true;
}

void AtspiBridge::tree_update(vorn::A11yTreeUpdate update)
{
    if (!adapter_ || !adapter_->activated()) {
        return;
    }
    std::vector<atspi::Event> events;
    bool reshaped = true;
    // Everything in this block reads the old tree, so it has to run before `update` is moved into
    // the adapter. A first tree has nothing to compare with: it emits no events and counts as
    // reshaped.
    if (vorn::A11yTree const* before = adapter_->tree()) {
        // A frame sends every node; only those it changed are compared for events and applied, so
        // a keystroke costs the platform one comparison a node and the work of what it changed.
        if (!atspi::keep_changes(*before, update)) {
            return;
        }
        events = atspi::tree_events(*before, update);
        reshaped = atspi::reshapes(*before, update);
        if (update.focus != before->focus()) {
            // `focus_line` may rebuild `parents_` from the old tree and clear the stale flag,
            // which is why the flag is raised again only after the update is applied.
            focus_left_ = atspi::FocusLeft::of(*before, update, focus_line());
            if (focus_left_) {
                // The move first: a reader handles it while the removed nodes were not yet taken out.
                std::ranges::stable_partition(events, [](atspi::Event const& event) {
                    return event.kind == atspi::Event::Kind::Focus || event.detail == "focused";
                });
            }
        }
    }
    (void)adapter_->update(std::move(update));
    // Kept set across updates until `parent_of` rebuilds the map, so several reshaping frames cost
    // one rebuild.
    parents_stale_ = parents_stale_ || reshaped;
    if (adapter_->tree() == nullptr) {
        return;
    }
    for (atspi::Event const& event : events) {
        // An event about a node the update dropped would send clients after a dead object.
        if (node(event.node) || event.detail == "focused") {
            connection_->emit(number_, event);
        }
    }
}

std::vector<std::uint64_t> AtspiBridge::focus_line() const
{
    std::vector<std::uint64_t> line;
    vorn::A11yTree const* tree = this->tree();
    if (!tree || !tree->node(tree->focus())) {
        return line;
    }
    // From the focused node up to the root: focus 9 inside 4 inside root 1 gives 9, 4, 1. The size
    // bound ends the climb even if the parent links form a loop.
    for (std::optional<std::uint64_t> id = tree->focus(); id && line.size() <= tree->size(); id = parent_of(*id)) {
        line.push_back(*id);
    }
    return line;
}

vorn::A11yNode const* AtspiBridge::node(std::uint64_t id) const
{
    vorn::A11yTree const* tree = this->tree();
    vorn::A11yNode const* node = tree ? tree->node(id) : nullptr;
    if (!node && focus_left_) {
        return focus_left_->node(id);
    }
    return node;
}

void AtspiBridge::update_window_active(bool active)
{
    if (active == active_) {
        return;
    }
    // Recorded even while not activated, so a later call with the same state emits nothing.
    active_ = active;
    if (!activated()) {
        return;
    }
    std::string title;
    if (vorn::A11yTree const* tree = adapter_->tree()) {
        if (vorn::A11yNode const* root = tree->node(tree->root())) {
            title = root->label;
        }
    }
    connection_->emit_window(number_, active, title);
}

std::optional<std::uint64_t> AtspiBridge::parent_of(std::uint64_t node) const
{
    vorn::A11yTree const* tree = this->tree();
    if (!tree) {
        return std::nullopt;
    }
    if (!tree->node(node) && focus_left_) {
        return focus_left_->parent_of(node);
    }
    if (parents_stale_) {
        parents_.clear();
        std::vector<std::uint64_t> pending{tree->root()};
        while (!pending.empty()) {
            std::uint64_t const id = pending.back();
            pending.pop_back();
            if (vorn::A11yNode const* n = tree->node(id)) {
                for (std::uint64_t child : n->children) {
                    // The first parent to reach a child keeps it, and a child already entered is
                    // not walked again, so the walk ends even on a malformed tree. The root gets
                    // no entry unless some node lists it as a child.
                    if (parents_.emplace(child, id).second) {
                        pending.push_back(child);
                    }
                }
            }
        }
        parents_stale_ = false;
    }
    auto const found = parents_.find(node);
    return found == parents_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::size_t> AtspiBridge::index_in_parent(std::uint64_t node) const
{
    vorn::A11yTree const* tree = this->tree();
    if (tree && !tree->node(node) && focus_left_) {
        return focus_left_->index_in_parent(node);
    }
    std::optional<std::uint64_t> const parent = parent_of(node);
    vorn::A11yNode const* holder = parent ? this->node(*parent) : nullptr;
    if (!holder) {
        return std::nullopt;
    }
    // Zero-based: 7 among children 5, 7, 9 gives 1.
    return static_cast<std::size_t>(std::ranges::find(holder->children, node) - holder->children.begin());
}

void AtspiBridge::perform(vorn::A11yActionRequest request)
{
    if (adapter_) {
        adapter_->perform(std::move(request));
    }
}

}  // namespace vorn_linux
