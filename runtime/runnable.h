#pragma once

#include <functional>
#include <memory>
#include <source_location>

#include "runtime/instant.h"

namespace runtime {

namespace detail {

// Something a dispatcher can run: a task's next step, or a plain callback (timers, real-time work).
class Schedulable : public std::enable_shared_from_this<Schedulable> {
public:
    Schedulable(std::source_location location, Instant spawned_at) : location_(location), spawned_at_(spawned_at) {}
    virtual ~Schedulable() = default;

    // Runs once for each Runnable handed out.
    virtual void run() = 0;
    // The Runnable was destroyed without running (its queue is gone).
    virtual void runnable_dropped() {}
    // The Runnable's executor is gone for good, and it was let go on the thread that woke it.
    virtual void runnable_abandoned() { runnable_dropped(); }
    // Whether running it would still do anything: a timer's signal to a waiter that has gone
    // would not, and its queue may let it go unrun rather than wake a thread for it.
    virtual bool wanted() const { return true; }

    std::source_location const& location() const { return location_; }
    Instant spawned_at() const { return spawned_at_; }

private:
    std::source_location location_;
    Instant spawned_at_;
};

}  // namespace detail

// One unit of work handed to a dispatcher: run it exactly once, or drop it. Dropping the runnable
// of a task closes that task (its coroutine is destroyed without running again).
class Runnable {
public:
    explicit Runnable(std::shared_ptr<detail::Schedulable> target) noexcept : target_(std::move(target)) {}
    Runnable(Runnable&& other) noexcept = default;
    Runnable& operator=(Runnable&& other) noexcept
    {
        if (this != &other) {
            drop();
            target_ = std::move(other.target_);
        }
        return *this;
    }
    Runnable(Runnable const&) = delete;
    Runnable& operator=(Runnable const&) = delete;
    ~Runnable() { drop(); }

    // A runnable over a plain callback; dropping it unrun releases the callback.
    static Runnable from_fn(std::move_only_function<void()> callback, Instant now,
                            std::source_location location = std::source_location::current());

    void run() &&
    {
        auto target = std::move(target_);
        target->run();
    }

    // Lets the runnable go unrun because its executor is gone: unlike a drop, this may happen on
    // any thread, since whatever wakes a task can outlive the executor that would have run it.
    void abandon() &&
    {
        if (auto target = std::move(target_)) {
            target->runnable_abandoned();
        }
    }

    bool wanted() const { return target_->wanted(); }
    std::source_location const& location() const { return target_->location(); }
    Instant spawned_at() const { return target_->spawned_at(); }

private:
    void drop()
    {
        if (auto target = std::move(target_)) {
            target->runnable_dropped();
        }
    }

    std::shared_ptr<detail::Schedulable> target_;
};

}  // namespace runtime
