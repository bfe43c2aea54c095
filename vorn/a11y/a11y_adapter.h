#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "vorn/a11y/a11y_tree.h"

namespace vorn {

// Between a window's accessibility tree and a platform's assistive-technology bridge. Until
// assistive technology first asks, updates are dropped (building them costs every frame for no
// one); on activation the whole current tree comes from the activation callback. Actions reach
// the framework one at a time: one performed while another is handled waits its turn.
class A11yAdapter {
public:
    using Activation = std::move_only_function<std::optional<A11yTreeUpdate>()>;
    using ActionHandler = std::move_only_function<void(A11yActionRequest)>;

    A11yAdapter(Activation activation, ActionHandler action);

    bool activated() const { return activated_; }
    // Assistive technology asked for the first time; later calls do nothing.
    void activate();
    // Applies `update` once activated; answers what to announce. Without an initial tree the
    // first whole update becomes the tree.
    std::vector<A11yNotification> update(A11yTreeUpdate update);
    void perform(A11yActionRequest request);

    A11yTree const* tree() const { return tree_ ? &*tree_ : nullptr; }

private:
    Activation activation_;
    ActionHandler action_;
    bool activated_ = false;
    std::optional<A11yTree> tree_;
    bool handling_action_ = false;
    std::deque<A11yActionRequest> waiting_actions_;
};

}  // namespace vorn
