// The application's activation policy and its switch between regular and accessory.

#include "vorn/platform/activation.h"

namespace vorn {

// Answers questions about the activation policy from state guarded by one mutex. Setters store
// under the lock and leave the platform work to the caller, who acts on the returned value. A
// requested switch is only worked out here; it takes effect once passed to `set_policy`.
bool ActivationState::set_policy(ActivationPolicy policy)
{
    std::lock_guard lock(mutex_);
    policy_ = policy;
    // False before launch, when the policy is merely kept for the loop.
    return running_ && !headless_;
}

util::Result<ActivationPolicy> ActivationState::windowing_switch(bool windowed) const
{
    std::lock_guard lock(mutex_);
    if (headless_) {
        return util::fail("a platform created headless has no application to switch windowing modes");
    }
    // Asking for the current mode is an error, not a silent success.
    if (windowed && policy_ == ActivationPolicy::Regular) {
        return util::fail("already windowed");
    }
    if (!windowed && policy_ != ActivationPolicy::Regular) {
        return util::fail("already headless");
    }
    return windowed ? ActivationPolicy::Regular : ActivationPolicy::Accessory;
}

bool ActivationState::graphical_environment() const
{
    std::lock_guard lock(mutex_);
    return !headless_ && policy_ == ActivationPolicy::Regular;
}

ActivationPolicy ActivationState::policy() const
{
    std::lock_guard lock(mutex_);
    return policy_;
}

void ActivationState::set_running(bool running)
{
    std::lock_guard lock(mutex_);
    running_ = running;
}

}  // namespace vorn
