#include "auth/rotated.h"

namespace auth {

RotatedReceiver::RotatedReceiver(std::shared_ptr<detail::RotatedState> state) : state_(std::move(state))
{
    std::lock_guard lock(state_->mutex);
    seen_ = state_->version;
}

api::Call<bool> RotatedReceiver::changed()
{
    std::unique_lock lock(state_->mutex);
    if (state_->version != seen_) {
        return api::Call<bool>::ready(true);
    }
    if (state_->closed) {
        return api::Call<bool>::ready(false);
    }
    api::Completer<bool> waiter;
    state_->waiters.push_back(waiter);
    return waiter.call();
}

StoredSession RotatedReceiver::borrow_and_update()
{
    std::lock_guard lock(state_->mutex);
    seen_ = state_->version;
    return state_->value;
}

RotatedSender::RotatedSender(StoredSession initial) : state_(std::make_shared<detail::RotatedState>())
{
    state_->value = std::move(initial);
}

RotatedSender::~RotatedSender()
{
    std::vector<api::Completer<bool>> waiters;
    {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
        waiters.swap(state_->waiters);
    }
    for (auto const& waiter : waiters) {
        waiter.complete(false);
    }
}

void RotatedSender::send_if_rotated(StoredSession const& next)
{
    std::vector<api::Completer<bool>> waiters;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->value.refresh_token == next.refresh_token) {
            return;
        }
        state_->value = next;
        ++state_->version;
        waiters.swap(state_->waiters);
    }
    for (auto const& waiter : waiters) {
        waiter.complete(true);
    }
}

}  // namespace auth
