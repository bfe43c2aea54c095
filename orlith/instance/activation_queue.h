#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "orlith/instance/activation.h"

namespace orlith::instance {

// Why an offer to the activation queue failed. Producers never wait: a full queue refuses at once.
enum class OfferError { full, closed };

namespace detail {
struct QueueState;
}

// A producer's end of the bounded activation queue. Copies share the queue; any thread may offer.
class ActivationSender {
public:
    explicit ActivationSender(std::shared_ptr<detail::QueueState> state) : state_(std::move(state)) {}

    [[nodiscard]] std::expected<void, OfferError> offer(Activation activation) const;

private:
    std::shared_ptr<detail::QueueState> state_;
};

// The one consumer's end. Dropping it closes the queue: later offers fail with `closed`.
class ActivationReceiver {
public:
    explicit ActivationReceiver(std::shared_ptr<detail::QueueState> state) : state_(std::move(state)) {}
    ActivationReceiver(ActivationReceiver&&) = default;
    ActivationReceiver& operator=(ActivationReceiver&& other) noexcept;
    ~ActivationReceiver();

    std::optional<Activation> try_receive();
    // Called on the offering thread, under the queue's lock, after each accepted offer; an event
    // loop wakes itself with it. It must not touch the queue.
    void set_waker(std::function<void()> waker);

private:
    void close();

    std::shared_ptr<detail::QueueState> state_;
};

inline constexpr std::size_t activation_queue_capacity = 16;

std::pair<ActivationSender, ActivationReceiver> activation_queue(std::size_t capacity = activation_queue_capacity);

}  // namespace orlith::instance
