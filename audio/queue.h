#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// A channel between one sending and one receiving thread, unbounded, where each side can tell that
// the other has gone: a send to a receiver that is gone is dropped (and reported), a receive from a
// sender that is gone ends once the queue is drained.
namespace audio::queue {

template <typename T>
struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<T> values;
    bool sender_gone = false;
    bool receiver_gone = false;
};

template <typename T>
class Sender {
public:
    explicit Sender(std::shared_ptr<State<T>> state) : state_(std::move(state)) {}
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender&& other) noexcept
    {
        close();
        state_ = std::move(other.state_);
        return *this;
    }
    ~Sender() { close(); }

    // False (and the value dropped) when the receiver is gone.
    bool send(T value)
    {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->receiver_gone) {
                return false;
            }
            state_->values.push_back(std::move(value));
        }
        state_->changed.notify_all();
        return true;
    }

    bool receiver_gone() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->receiver_gone;
    }

    void close()
    {
        if (!state_) {
            return;
        }
        {
            std::lock_guard lock(state_->mutex);
            state_->sender_gone = true;
        }
        state_->changed.notify_all();
        state_.reset();
    }

private:
    std::shared_ptr<State<T>> state_;
};

template <typename T>
class Receiver {
public:
    explicit Receiver(std::shared_ptr<State<T>> state) : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept
    {
        close();
        state_ = std::move(other.state_);
        return *this;
    }
    ~Receiver() { close(); }

    // The next value without waiting, or none.
    std::optional<T> try_receive()
    {
        std::lock_guard lock(state_->mutex);
        return take();
    }

    // The next value; none once the sender is gone and everything it sent has been taken.
    std::optional<T> receive()
    {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, [&] { return !state_->values.empty() || state_->sender_gone; });
        return take();
    }

    // As `receive`, giving up after `timeout` (none then, with the sender still there).
    std::optional<T> receive_for(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait_for(lock, timeout, [&] { return !state_->values.empty() || state_->sender_gone; });
        return take();
    }

    // True once the sender is gone and nothing is left to take.
    bool finished()
    {
        std::lock_guard lock(state_->mutex);
        return state_->sender_gone && state_->values.empty();
    }

    void close()
    {
        if (!state_) {
            return;
        }
        std::deque<T> dropped;
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_gone = true;
            dropped.swap(state_->values);
        }
        state_.reset();
    }

private:
    std::optional<T> take()
    {
        if (state_->values.empty()) {
            return std::nullopt;
        }
        T value = std::move(state_->values.front());
        state_->values.pop_front();
        return value;
    }

    std::shared_ptr<State<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> channel()
{
    auto state = std::make_shared<State<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace audio::queue
