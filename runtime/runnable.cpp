// A runnable made from a plain callback.

#include "runtime/runnable.h"

namespace runtime {

namespace {

// Adapts a plain callback to Schedulable, so a dispatcher runs it through the same Runnable
// interface as a task's step.
class CallbackRunnable final : public detail::Schedulable {
public:
    CallbackRunnable(std::move_only_function<void()> callback, std::source_location location, Instant now)
        : Schedulable(location, now), callback_(std::move(callback))
    {
    }

    void run() override
    {
        // Moving it to a local destroys the callback's captures when run() returns, even if
        // something still holds this object.
        auto callback = std::move(callback_);
        callback();
    }

private:
    std::move_only_function<void()> callback_;
};

}  // namespace

Runnable Runnable::from_fn(std::move_only_function<void()> callback, Instant now, std::source_location location)
{
    return Runnable(std::make_shared<CallbackRunnable>(std::move(callback), location, now));
}

}  // namespace runtime
