// The adapter between a window's accessibility tree and the platform bridge, silent until first
// asked.

#include "vorn/a11y/a11y_adapter.h"

namespace vorn {

A11yAdapter::A11yAdapter(Activation activation, ActionHandler action)
    : activation_(std::move(activation)), action_(std::move(action))
{
}

void A11yAdapter::activate()
{
    if (activated_) {
        return;
    }
    activated_ = true;
    if (activation_) {
        if (auto initial = activation_()) {
            tree_ = A11yTree::from(std::move(*initial));
        }
    }
}

std::vector<A11yNotification> A11yAdapter::update(A11yTreeUpdate update)
{
    if (!activated_) {
        return {};
    }
    if (!tree_) {
        tree_ = A11yTree::from(std::move(update));
        return {};
    }
    return tree_->apply(std::move(update));
}

void A11yAdapter::perform(A11yActionRequest request)
{
    waiting_actions_.push_back(std::move(request));
    if (handling_action_) {
        // Performed from inside the handler: handled once the current one returns.
        return;
    }
    handling_action_ = true;
    while (!waiting_actions_.empty()) {
        A11yActionRequest next = std::move(waiting_actions_.front());
        waiting_actions_.pop_front();
        if (action_) {
            action_(std::move(next));
        }
    }
    handling_action_ = false;
}

}  // namespace vorn
