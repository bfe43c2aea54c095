#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace vorn {

// One callback the platform keeps for the application (quit, reopen, a display change...). It is
// called take, call, put back: taken out under the lock, called with the lock released (so it may
// call any platform operation, its own registration included), then put back only if no new one
// was registered meanwhile: the newer registration wins. A window's callbacks follow the other
// rule (`call_keeping_running`): the callback that ran is put back and one registered meanwhile is
// dropped.
template <typename Signature>
class CallbackSlot;

template <typename R, typename... Args>
class CallbackSlot<R(Args...)> {
public:
    using Callback = std::move_only_function<R(Args...)>;
    // What a call answers: whether a callback ran, and its result when it has one.
    using Outcome = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

    // Replaces the stored callback; the previous one is dropped.
    void set(Callback callback)
    {
        Callback previous;
        {
            std::lock_guard lock(mutex_);
            previous = std::exchange(callback_, std::move(callback));
        }
        // Dropped outside the lock: its captures may run any code when destroyed.
    }

    bool empty() const
    {
        std::lock_guard lock(mutex_);
        return !callback_;
    }

    Outcome call(Args... args)
    {
        Callback callback;
        {
            std::lock_guard lock(mutex_);
            callback = std::exchange(callback_, nullptr);
        }
        if (!callback) {
            return Outcome{};
        }
        if constexpr (std::is_void_v<R>) {
            callback(std::forward<Args>(args)...);
            put_back(std::move(callback));
            return true;
        } else {
            R result = callback(std::forward<Args>(args)...);
            put_back(std::move(callback));
            return Outcome(std::move(result));
        }
    }

    Outcome call_keeping_running(Args... args)
    {
        Callback callback;
        {
            std::lock_guard lock(mutex_);
            callback = std::exchange(callback_, nullptr);
        }
        if (!callback) {
            return Outcome{};
        }
        auto restore = [&] {
            Callback newer;
            std::lock_guard lock(mutex_);
            newer = std::exchange(callback_, std::move(callback));
            return newer;  // dropped by the caller, after unlocking
        };
        if constexpr (std::is_void_v<R>) {
            callback(std::forward<Args>(args)...);
            restore();
            return true;
        } else {
            R result = callback(std::forward<Args>(args)...);
            restore();
            return Outcome(std::move(result));
        }
    }

private:
    void put_back(Callback callback)
    {
        {
            std::lock_guard lock(mutex_);
            if (!callback_) {
                callback_ = std::move(callback);
            }
        }
        // A newer registration stays; the callback that ran is dropped here, after unlocking.
    }

    mutable std::mutex mutex_;
    Callback callback_;
};

}  // namespace vorn
