// The activation queue's sender and receiver.

#include "orlith/instance/activation_queue.h"

#include <deque>
#include <mutex>

namespace orlith::instance {

namespace detail {

// Holds launch requests first in, first out, in one state that the sender's copies and the
// receiver share, and takes its mutex for each operation on them. `offer` appends and then calls
// the waker; `try_receive` takes the oldest and never waits. A closed state lives on while a
// sender holds it, so a late `offer` gets an error.
struct QueueState {
    std::mutex mutex;
    std::deque<Activation> items;
    std::size_t capacity = 0;
    bool closed = false;
    std::function<void()> waker;
};

}  // namespace detail

std::expected<void, OfferError> ActivationSender::offer(Activation activation) const
{
    std::lock_guard lock(state_->mutex);
    // Without this test an offer after `close` would succeed, and its activation would never be
    // received.
    if (state_->closed) {
        return std::unexpected(OfferError::closed);
    }
    if (state_->items.size() >= state_->capacity) {
        return std::unexpected(OfferError::full);
    }
    state_->items.push_back(std::move(activation));
    // Under the lock, so that once `set_waker` has replaced it the old waker is never called again.
    if (state_->waker) {
        state_->waker();
    }
    return {};
}

ActivationReceiver& ActivationReceiver::operator=(ActivationReceiver&& other) noexcept
{
    if (this != &other) {
        // Closes the old queue first, or its senders would go on filling a queue that has lost its
        // receiver.
        close();
        state_ = std::move(other.state_);
    }
    return *this;
}

ActivationReceiver::~ActivationReceiver() { close(); }

void ActivationReceiver::close()
{
    // Null once the receiver has been moved from, so only the one that holds the queue closes it.
    if (state_) {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
        state_->items.clear();
        state_->waker = nullptr;
    }
}

std::optional<Activation> ActivationReceiver::try_receive()
{
    std::lock_guard lock(state_->mutex);
    if (state_->items.empty()) {
        return std::nullopt;
    }
    Activation activation = std::move(state_->items.front());
    state_->items.pop_front();
    return activation;
}

void ActivationReceiver::set_waker(std::function<void()> waker)
{
    std::lock_guard lock(state_->mutex);
    state_->waker = std::move(waker);
}

std::pair<ActivationSender, ActivationReceiver> activation_queue(std::size_t capacity)
{
    auto state = std::make_shared<detail::QueueState>();
    state->capacity = capacity;
    return {ActivationSender(state), ActivationReceiver(state)};
}

}  // namespace orlith::instance
