#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "api/call.h"
#include "auth/session.h"

// The latest-value channel of rotated sessions: it holds one stored session and a version; a
// subscriber wakes when the version moves past the one it saw. Values are not queued, so a
// subscriber that looks late sees only the latest.
namespace auth {

namespace detail {

struct RotatedState {
    std::mutex mutex;
    StoredSession value;
    std::uint64_t version = 0;
    bool closed = false;  // every sending side is gone
    std::vector<api::Completer<bool>> waiters;
};

}  // namespace detail

class RotatedReceiver {
public:
    explicit RotatedReceiver(std::shared_ptr<detail::RotatedState> state);

    // True once the value changed since it was last seen; false when the channel closed first.
    api::Call<bool> changed();
    // A copy of the current value, now counted as seen.
    StoredSession borrow_and_update();

private:
    std::shared_ptr<detail::RotatedState> state_;
    std::uint64_t seen_ = 0;
};

class RotatedSender {
public:
    explicit RotatedSender(StoredSession initial);
    RotatedSender(RotatedSender const&) = delete;
    RotatedSender& operator=(RotatedSender const&) = delete;
    // Closes the channel: waiting subscribers wake with false.
    ~RotatedSender();

    // Replaces the value and wakes the subscribers when its refresh token differs from the one
    // held; otherwise nothing changes and nobody wakes.
    void send_if_rotated(StoredSession const& next);
    RotatedReceiver subscribe() const { return RotatedReceiver(state_); }

private:
    std::shared_ptr<detail::RotatedState> state_;
};

}  // namespace auth
