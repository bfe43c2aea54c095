#pragma once

// Channels between threads and tasks. A value sent from any thread (an I/O callback, a background
// job) wakes the task that awaits it, which resumes on its own executor.

#include <coroutine>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "vorn/app/task.h"

namespace vorn {

namespace detail {

template <typename T>
struct OneshotState {
    std::mutex mutex;
    std::optional<T> value;
    bool sender_gone = false;
    Waker waiter;
};

template <typename T>
struct QueueState {
    std::mutex mutex;
    std::deque<T> values;
    std::size_t senders = 1;
    bool receiver_gone = false;
    Waker waiter;
};

}  // namespace detail

template <typename T>
class OneshotReceiver;

// The sending end of a one-shot channel. Dropping it unsent closes the channel.
template <typename T>
class OneshotSender {
public:
    OneshotSender(OneshotSender&&) noexcept = default;
    OneshotSender& operator=(OneshotSender&& other) noexcept
    {
        if (this != &other) {
            close();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~OneshotSender() { close(); }

    // Delivers the value; it is dropped when the receiver is gone.
    void send(T value)
    {
        auto state = std::move(state_);
        if (!state) {
            return;
        }
        Waker waiter;
        {
            std::lock_guard lock(state->mutex);
            state->value.emplace(std::move(value));
            state->sender_gone = true;
            waiter = std::move(state->waiter);
        }
        waiter.wake();
    }

private:
    template <typename U>
    friend std::pair<OneshotSender<U>, OneshotReceiver<U>> oneshot();
    explicit OneshotSender(std::shared_ptr<detail::OneshotState<T>> state) : state_(std::move(state)) {}

    void close()
    {
        auto state = std::move(state_);
        if (!state) {
            return;
        }
        Waker waiter;
        {
            std::lock_guard lock(state->mutex);
            state->sender_gone = true;
            waiter = std::move(state->waiter);
        }
        waiter.wake();
    }

    std::shared_ptr<detail::OneshotState<T>> state_;
};

// The receiving end: awaiting it yields the value, or none when the sender went without sending.
template <typename T>
class OneshotReceiver {
public:
    OneshotReceiver(OneshotReceiver&&) noexcept = default;
    OneshotReceiver& operator=(OneshotReceiver&&) noexcept = default;
    ~OneshotReceiver()
    {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            state_->waiter = Waker();
        }
    }

    // The value if it has arrived, without waiting.
    std::optional<T> try_take()
    {
        std::lock_guard lock(state_->mutex);
        return std::exchange(state_->value, std::nullopt);
    }

    struct Awaiter {
        detail::OneshotState<T>* state;

        bool await_ready()
        {
            std::lock_guard lock(state->mutex);
            return state->sender_gone;
        }
        bool await_suspend(std::coroutine_handle<> h)
        {
            Waker waker = detail::suspend_current(h);
            std::lock_guard lock(state->mutex);
            if (state->sender_gone) {
                return false;
            }
            state->waiter = std::move(waker);
            return true;
        }
        std::optional<T> await_resume()
        {
            std::lock_guard lock(state->mutex);
            return std::exchange(state->value, std::nullopt);
        }
    };
    Awaiter operator co_await() & noexcept { return Awaiter{state_.get()}; }
    Awaiter operator co_await() && noexcept { return Awaiter{state_.get()}; }

private:
    template <typename U>
    friend std::pair<OneshotSender<U>, OneshotReceiver<U>> oneshot();
    explicit OneshotReceiver(std::shared_ptr<detail::OneshotState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::OneshotState<T>> state_;
};

template <typename T>
std::pair<OneshotSender<T>, OneshotReceiver<T>> oneshot()
{
    auto state = std::make_shared<detail::OneshotState<T>>();
    return {OneshotSender<T>(state), OneshotReceiver<T>(state)};
}

template <typename T>
class Receiver;

// The sending end of an unbounded channel; copies share the channel, which closes when the last
// copy goes.
template <typename T>
class Sender {
public:
    Sender(Sender const& other) : state_(other.state_)
    {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            ++state_->senders;
        }
    }
    Sender(Sender&&) noexcept = default;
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
        Waker waiter;
        {
            std::lock_guard lock(state_->mutex);
            if (--state_->senders == 0) {
                waiter = std::move(state_->waiter);
            }
        }
        waiter.wake();
    }

    // Queues the value; answers false (dropping it) when the receiver is gone.
    bool send(T value)
    {
        Waker waiter;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->receiver_gone) {
                return false;
            }
            state_->values.push_back(std::move(value));
            waiter = std::move(state_->waiter);
        }
        waiter.wake();
        return true;
    }

private:
    template <typename U>
    friend std::pair<Sender<U>, Receiver<U>> unbounded();
    explicit Sender(std::shared_ptr<detail::QueueState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::QueueState<T>> state_;
};

// The receiving end of an unbounded channel: `co_await receiver.recv()` yields the next value in
// the order sent, or none once the channel is empty and every sender is gone.
template <typename T>
class Receiver {
public:
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;
    ~Receiver()
    {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            state_->receiver_gone = true;
            state_->values.clear();
            state_->waiter = Waker();
        }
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

    struct Recv {
        detail::QueueState<T>* state;

        bool await_ready()
        {
            std::lock_guard lock(state->mutex);
            return !state->values.empty() || state->senders == 0;
        }
        bool await_suspend(std::coroutine_handle<> h)
        {
            Waker waker = detail::suspend_current(h);
            std::lock_guard lock(state->mutex);
            if (!state->values.empty() || state->senders == 0) {
                return false;
            }
            state->waiter = std::move(waker);
            return true;
        }
        std::optional<T> await_resume()
        {
            std::lock_guard lock(state->mutex);
            if (state->values.empty()) {
                return std::nullopt;
            }
            T value = std::move(state->values.front());
            state->values.pop_front();
            return value;
        }
    };
    Recv recv() { return Recv{state_.get()}; }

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

}  // namespace vorn
