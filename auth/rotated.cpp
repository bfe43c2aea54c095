// The latest-value channel of rotated sessions, its sender and its receivers.

#include "auth/rotated.h"

#include <algorithm>

namespace auth {

RotatedReceiver::RotatedReceiver(std::shared_ptr<detail::RotatedState> state, bool keeper)
    : state_(std::move(state)), keeper_(keeper)
{
    std::lock_guard lock(state_->mutex);
    // A keeper that joins while rotations still wait starts from the last kept version, so its
    // first changed() is true at once. At version 3 with kept 1 and rotations 2 and 3 waiting,
    // seen_ is 1; with nothing waiting it is 3.
    seen_ = keeper_ && !state_->unkept.empty() ? state_->kept : state_->version;
    if (keeper_) {
        ++state_->keepers;
    }
}

RotatedReceiver::RotatedReceiver(RotatedReceiver&& other) noexcept
    : state_(std::move(other.state_)), seen_(other.seen_), keeper_(other.keeper_)
{
}

RotatedReceiver& RotatedReceiver::operator=(RotatedReceiver&& other) noexcept
{
    if (this != &other) {
        release();
        state_ = std::move(other.state_);
        seen_ = other.seen_;
        keeper_ = other.keeper_;
    }
    return *this;
}

RotatedReceiver::~RotatedReceiver() { release(); }

void RotatedReceiver::release()
{
    // Emptying state_ first makes a second release do nothing, and the local pointer keeps the
    // mutex alive until the lock is dropped.
    auto state = std::move(state_);
    if (!state || !keeper_) {
        return;
    }
    std::vector<detail::UnkeptRotation> released;
    {
        std::lock_guard lock(state->mutex);
        // While another keeper remains, the waiting rotations stay for it. They are completed
        // after the lock is dropped, since a continuation may come back to this channel and its
        // mutex is not recursive.
        if (--state->keepers == 0) {
            released.swap(state->unkept);
        }
    }
    for (auto const& rotation : released) {
        rotation.kept.complete(false);
    }
}

api::Call<bool> RotatedReceiver::changed()
{
    std::unique_lock lock(state_->mutex);
    // Checked before closed, so a change sent just before the sender went is still reported.
    if (state_->version != seen_) {
        return api::Call<bool>::ready(true);
    }
    if (state_->closed) {
        return api::Call<bool>::ready(false);
    }
    api::Completer<bool> waiter;
    // Registered under the same lock as the version check; otherwise a send in between would leave
    // this waiter asleep.
    state_->waiters.push_back(waiter);
    return waiter.call();
}

StoredSession RotatedReceiver::borrow_and_update()
{
    std::lock_guard lock(state_->mutex);
    seen_ = state_->version;
    return state_->value;
}

void RotatedReceiver::mark_kept()
{
    if (!keeper_ || !state_) {
        return;
    }
    std::vector<detail::UnkeptRotation> kept;
    {
        std::lock_guard lock(state_->mutex);
        // Uses seen_, not version: if 3 is sent after the keeper borrowed 2, only rotations up to
        // 2 are answered and 3 keeps waiting. The maximum stops a slower keeper from moving kept
        // back.
        state_->kept = std::max(state_->kept, seen_);
        // The rotations still beyond what was written stay at the front.
        auto const now_kept = std::ranges::partition(
            state_->unkept, [&](detail::UnkeptRotation const& rotation) { return rotation.version > state_->kept; });
        kept.assign(now_kept.begin(), now_kept.end());
        state_->unkept.erase(now_kept.begin(), now_kept.end());
    }
    for (auto const& rotation : kept) {
        rotation.kept.complete(true);
    }
}

RotatedSender::RotatedSender(StoredSession initial) : state_(std::make_shared<detail::RotatedState>())
{
    state_->value = std::move(initial);
}

RotatedSender::~RotatedSender()
{
    std::vector<api::Completer<bool>> waiters;
    std::vector<detail::UnkeptRotation> unkept;
    {
        std::lock_guard lock(state_->mutex);
        // Set in the same locked step that empties the lists, so a later changed() answers false
        // instead of queueing where nobody would wake it.
        state_->closed = true;
        waiters.swap(state_->waiters);
        unkept.swap(state_->unkept);
    }
    for (auto const& waiter : waiters) {
        waiter.complete(false);
    }
    for (auto const& rotation : unkept) {
        rotation.kept.complete(false);
    }
}

api::Call<bool> RotatedSender::send_if_rotated(StoredSession const& next)
{
    std::vector<api::Completer<bool>> waiters;
    api::Completer<bool> kept;
    bool held = false;
    {
        std::lock_guard lock(state_->mutex);
        // Only the refresh token decides: a session that differs just in its e-mail is not stored
        // here.
        if (state_->value.refresh_token == next.refresh_token) {
            return api::Call<bool>::ready(false);
        }
        state_->value = next;
        ++state_->version;
        waiters.swap(state_->waiters);
        if (state_->keepers > 0) {
            // Listed under the lock that raised the version, so a keeper cannot borrow this
            // version and mark it before its entry exists.
            state_->unkept.push_back({state_->version, kept});
            held = true;
        }
    }
    for (auto const& waiter : waiters) {
        waiter.complete(true);
    }
    return held ? kept.call() : api::Call<bool>::ready(false);
}

}  // namespace auth
