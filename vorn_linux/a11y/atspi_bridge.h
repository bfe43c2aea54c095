#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "vorn/a11y/a11y_bridge.h"
#include "vorn_linux/a11y/atspi_focus_left.h"

namespace vorn_linux {

class AtspiConnection;

// One window's accessibility tree on the accessibility bus. The adapter keeps the tree as
// assistive technology sees it; each applied update is compared with the tree before it and the
// differences go out as AT-SPI events. Actions from clients go to the framework through the
// adapter, one at a time; only a press whose node is not where it would be clicked is refused.
class AtspiBridge final : public vorn::A11yBridge {
public:
    explicit AtspiBridge(std::shared_ptr<AtspiConnection> connection);
    ~AtspiBridge() override;

    void init(vorn::A11yAdapter::Activation activation, vorn::A11yAdapter::ActionHandler action,
              std::move_only_function<void()> deactivation) override;
    void tree_update(vorn::A11yTreeUpdate update) override;
    void update_window_bounds(vorn::A11yRect bounds) override { window_bounds_ = bounds; }
    void update_window_active(bool active) override;

    // Assistive technology is here: take the whole tree and announce from now on.
    void activate();
    bool activated() const { return adapter_ && adapter_->activated(); }
    vorn::A11yTree const* tree() const { return adapter_ ? adapter_->tree() : nullptr; }
    // A node clients can read: one of the tree, or one the focus left as an update removed it.
    vorn::A11yNode const* node(std::uint64_t id) const;
    std::optional<std::uint64_t> parent_of(std::uint64_t node) const;
    // Where the node stands among its parent's children; none for the window's root.
    std::optional<std::size_t> index_in_parent(std::uint64_t node) const;
    void perform(vorn::A11yActionRequest request);

    std::uint32_t number() const { return number_; }
    vorn::A11yRect window_bounds() const { return window_bounds_; }
    bool window_active() const { return active_; }

private:
    // The focused node of the tree, then each of its ancestors up to the root.
    std::vector<std::uint64_t> focus_line() const;

    std::shared_ptr<AtspiConnection> connection_;
    std::optional<vorn::A11yAdapter> adapter_;
    std::uint32_t number_ = 0;
    vorn::A11yRect window_bounds_{};
    bool active_ = false;
    // Child to parent, rebuilt on the first question after the tree's shape changed: clients ask
    // far less often than frames are drawn, and most frames change no node's children.
    mutable std::unordered_map<std::uint64_t, std::uint64_t> parents_;
    mutable bool parents_stale_ = true;
    std::optional<atspi::FocusLeft> focus_left_;
};

}  // namespace vorn_linux
