#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// The unbounded, ordered queues between the rooms and the live connection task. Sending never
// waits and needs no lock of the caller; the receiver learns of new values (and of the last sender
// going) through a readiness callback, so it can be read from whatever loop owns it.
namespace collab::session {

namespace detail {

template <typename T>
struct QueueState {
    std::mutex mutex;
    std::deque<T> values;
    std::size_t senders = 1;
    bool receiver_gone = false;
    std::function<void()> ready;

    // Calls the readiness callback outside the lock.
    void notify(std::unique_lock<std::mutex>& lock)
    {
        auto ready_now = ready;
        lock.unlock();
        if (ready_now) {
            ready_now();
        }
    }
};

}  // namespace detail

template <typename T>
class Receiver;

// A sending end; copies share the queue, which closes when the last copy goes.
template <typename T>
class Sender {
public:
    Sender(Sender const& other) : state_(other.state_)
    {
        std::lock_guard lock(state_->mutex);
        ++state_->senders;
    }
    Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
    Sender& operator=(Sender other) noexcept
    {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Sender()
    {
        if (!state_) {
            return;
        }
        std::unique_lock lock(state_->mutex);
        if (--state_->senders == 0) {
            state_->notify(lock);
        }
    }

    // Queues the value; false (and the value dropped) when the receiver is gone.
    bool send(T value) const
    {
        std::unique_lock lock(state_->mutex);
        if (state_->receiver_gone) {
            return false;
        }
        state_->values.push_back(std::move(value));
        state_->notify(lock);
        return true;
    }

    // Whether the receiver is gone, so that nothing sent would be read.
    bool closed() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->receiver_gone;
    }

private:
    template <typename U>
    friend std::pair<Sender<U>, Receiver<U>> unbounded();
    explicit Sender(std::shared_ptr<detail::QueueState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::QueueState<T>> state_;
};

// The receiving end: values in the order sent; closed once empty with every sender gone.
template <typename T>
class Receiver {
public:
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;
    ~Receiver()
    {
        if (!state_) {
            return;
        }
        std::deque<T> dropped;
        std::function<void()> ready;
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_gone = true;
            dropped.swap(state_->values);
            ready.swap(state_->ready);
        }
        // Values and the callback are released outside the lock: they may own senders of this
        // very queue.
    }

    std::optional<T> try_recv()
    {
        std::lock_guard lock(state_->mutex);
        if (state_->values.empty()) {
            return std::nullopt;
        }
        T value = std::move(state_->values.front());
        state_->values.pop_front();
        return value;
    }

    // A value is waiting, or the queue is closed.
    bool ready() const
    {
        std::lock_guard lock(state_->mutex);
        return !state_->values.empty() || state_->senders == 0;
    }
    bool closed() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->values.empty() && state_->senders == 0;
    }

    // Called (on the sending thread) after each value sent and when the last sender goes. Replacing
    // it with an empty function stops the calls.
    void on_ready(std::function<void()> ready)
    {
        std::function<void()> previous;
        std::lock_guard lock(state_->mutex);
        previous.swap(state_->ready);
        state_->ready = std::move(ready);
    }

private:
    template <typename U>
    friend std::pair<Sender<U>, Receiver<U>> unbounded();
    explicit Receiver(std::shared_ptr<detail::QueueState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::QueueState<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> unbounded()
{
    auto state = std::make_shared<detail::QueueState<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace collab::session
