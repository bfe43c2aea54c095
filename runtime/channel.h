#pragma once

// Channels between threads and tasks. A value sent from any thread (an I/O callback, a background
// job) wakes the task that awaits it, which resumes on its own executor; an unbounded channel can
// also be read by a thread that blocks, or by a loop that a readiness callback wakes.

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "runtime/instant.h"
#include "runtime/task.h"

namespace runtime {

namespace detail {

template <typename T>
struct OneshotState {
    std::mutex mutex;
    std::optional<T> value;
    bool sender_gone = false;
    bool receiver_gone = false;
    Waker waiter;
};

// The one state of an unbounded channel. Its receiver is read in one of three ways, and whoever
// waits is told after each value sent and when the last sender goes: a task awaiting `recv()` is
// woken, a thread blocked in `blocking_recv` is notified, and the readiness callback is called.
template <typename T>
struct QueueState {
    std::mutex mutex;
    std::deque<T> values;
    std::size_t senders = 1;
    bool receiver_gone = false;
    Waker waiter;
    std::condition_variable changed;
    bool blocked = false;
    // Shared so that a send copies a pointer under the lock, not the callback.
    std::shared_ptr<std::function<void()> const> ready;

    bool readable() const { return !values.empty() || senders == 0; }

    std::optional<T> take()
    {
        if (values.empty()) {
            return std::nullopt;
        }
        T value = std::move(values.front());
        values.pop_front();
        return value;
    }

    // Tells whoever waits, outside the lock: what it runs may send on this very channel.
    void notify(std::unique_lock<std::mutex>& lock)
    {
        Waker task = std::move(waiter);
        bool const thread = blocked;
        auto callback = ready;
        lock.unlock();
        if (thread) {
            changed.notify_one();
        }
        task.wake();
        if (callback) {
            (*callback)();
        }
    }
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
    void send(T value) { (void)offer(std::move(value)); }

    // Delivers the value, or gives it back when the receiver is gone (or this sender was used), so
    // that a sender holding several waiters can offer it to the next one. The check and the
    // delivery are one step under the channel's lock: a receiver let go on another thread meanwhile
    // either has the value or gives it back, never loses it.
    std::optional<T> offer(T value)
    {
        auto state = std::move(state_);
        if (!state) {
            return std::optional<T>(std::move(value));
        }
        Waker waiter;
        {
            std::lock_guard lock(state->mutex);
            state->sender_gone = true;
            if (state->receiver_gone) {
                return std::optional<T>(std::move(value));
            }
            state->value.emplace(std::move(value));
            waiter = std::move(state->waiter);
        }
        waiter.wake();
        return std::nullopt;
    }

    // Whether nobody will read what is sent: the receiver is gone, or this sender was used.
    bool receiver_gone() const
    {
        if (!state_) {
            return true;
        }
        std::lock_guard lock(state_->mutex);
        return state_->receiver_gone;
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
    OneshotReceiver& operator=(OneshotReceiver&& other) noexcept
    {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~OneshotReceiver() { release(); }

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

    // Tells the sender that nobody will read. The state is let go after the lock: a value already
    // delivered may own a sender of this very channel. Moving the state out first makes a second
    // run of the destructor harmless.
    void release()
    {
        auto state = std::move(state_);
        if (!state) {
            return;
        }
        Waker waiter;
        {
            std::lock_guard lock(state->mutex);
            state->receiver_gone = true;
            waiter = std::move(state->waiter);
        }
    }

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
    ~Sender() { close(); }

    // Queues the value; answers false (dropping it) when the receiver is gone.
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
    bool receiver_gone() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->receiver_gone;
    }

    // Lets this sender go before its end; the channel closes when it was the last.
    void close()
    {
        auto state = std::move(state_);
        if (!state) {
            return;
        }
        std::unique_lock lock(state->mutex);
        if (--state->senders == 0) {
            state->notify(lock);
        }
    }

private:
    template <typename U>
    friend std::pair<Sender<U>, Receiver<U>> unbounded();
    explicit Sender(std::shared_ptr<detail::QueueState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::QueueState<T>> state_;
};

// The receiving end of an unbounded channel: values in the order sent; the channel is closed once
// it is empty and every sender is gone. A task reads with `co_await receiver.recv()`, a thread of
// its own with `blocking_recv`, and a loop that owns the receiver with `try_recv` whenever its
// readiness callback tells it to look.
template <typename T>
class Receiver {
public:
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept
    {
        if (this != &other) {
            close();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Receiver() { close(); }

    // The next value without waiting, or none.
    std::optional<T> try_recv()
    {
        std::lock_guard lock(state_->mutex);
        return state_->take();
    }

    struct Recv {
        detail::QueueState<T>* state;

        bool await_ready()
        {
            std::lock_guard lock(state->mutex);
            return state->readable();
        }
        bool await_suspend(std::coroutine_handle<> h)
        {
            Waker waker = detail::suspend_current(h);
            std::lock_guard lock(state->mutex);
            if (state->readable()) {
                return false;
            }
            state->waiter = std::move(waker);
            return true;
        }
        std::optional<T> await_resume()
        {
            std::lock_guard lock(state->mutex);
            return state->take();
        }
    };
    // The next value, or none once the channel is closed.
    Recv recv() { return Recv{state_.get()}; }

    // As `recv`, blocking the calling thread; never for a task, which would block its executor.
    std::optional<T> blocking_recv()
    {
        std::unique_lock lock(state_->mutex);
        state_->blocked = true;
        state_->changed.wait(lock, [&] { return state_->readable(); });
        state_->blocked = false;
        return state_->take();
    }

    // As `blocking_recv`, giving up after `timeout` (none then, with a sender still there).
    std::optional<T> blocking_recv_for(Duration timeout)
    {
        std::unique_lock lock(state_->mutex);
        state_->blocked = true;
        state_->changed.wait_for(lock, timeout, [&] { return state_->readable(); });
        state_->blocked = false;
        return state_->take();
    }

    // A value is waiting, or the channel is closed.
    bool ready() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->readable();
    }

    // Empty with every sender gone: nothing more will come.
    bool closed() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->values.empty() && state_->senders == 0;
    }

    // Called on the sending thread, outside the channel's lock, after each value sent and when the
    // last sender goes. Replacing it with an empty function stops the calls.
    void on_ready(std::function<void()> callback)
    {
        std::shared_ptr<std::function<void()> const> ready;
        if (callback) {
            ready = std::make_shared<std::function<void()> const>(std::move(callback));
        }
        std::lock_guard lock(state_->mutex);
        std::swap(state_->ready, ready);
    }

    // Lets the receiver go before its end: later sends are refused, and what was queued is dropped.
    void close()
    {
        auto state = std::move(state_);
        if (!state) {
            return;
        }
        std::deque<T> dropped;
        std::shared_ptr<std::function<void()> const> ready;
        Waker waiter;
        std::lock_guard lock(state->mutex);
        state->receiver_gone = true;
        dropped.swap(state->values);
        ready.swap(state->ready);
        waiter = std::move(state->waiter);
        // The lock goes first: the values, the callback and the waiter may own senders of this
        // very channel.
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

}  // namespace runtime
