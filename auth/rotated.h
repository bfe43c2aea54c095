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
//
// One subscriber may be the keeper, which writes each rotation to the credential store. The
// identity service forgets the old refresh token when it hands out a new one, so a rotation is
// held back from use until the keeper has written it: a run that ends between the two then
// resumes from the store with the token the service knows.
namespace auth {

namespace detail {

// A sender waiting until the keeper has written `version`.
struct UnkeptRotation {
    std::uint64_t version = 0;
    api::Completer<bool> kept;
};

struct RotatedState {
    std::mutex mutex;
    StoredSession value;
    std::uint64_t version = 0;
    std::uint64_t kept = 0;  // the latest version a keeper wrote; the first one is the sign-in's
    int keepers = 0;
    bool closed = false;  // every sending side is gone
    std::vector<api::Completer<bool>> waiters;
    std::vector<UnkeptRotation> unkept;
};

}  // namespace detail

class RotatedReceiver {
public:
    RotatedReceiver(std::shared_ptr<detail::RotatedState> state, bool keeper);
    RotatedReceiver(RotatedReceiver&& other) noexcept;
    RotatedReceiver& operator=(RotatedReceiver&& other) noexcept;
    RotatedReceiver(RotatedReceiver const&) = delete;
    RotatedReceiver& operator=(RotatedReceiver const&) = delete;
    // A keeper that goes releases the rotations waiting for it: nobody is left to write them.
    ~RotatedReceiver();

    // True once the value changed since it was last seen; false when the channel closed first.
    api::Call<bool> changed();
    // A copy of the current value, now counted as seen.
    StoredSession borrow_and_update();
    // For the keeper: the value last borrowed has been written (or its write failed and was
    // reported), so the rotations up to it may be used.
    void mark_kept();

private:
    void release();

    std::shared_ptr<detail::RotatedState> state_;
    std::uint64_t seen_ = 0;
    bool keeper_ = false;
};

class RotatedSender {
public:
    explicit RotatedSender(StoredSession initial);
    RotatedSender(RotatedSender const&) = delete;
    RotatedSender& operator=(RotatedSender const&) = delete;
    // Closes the channel: waiting subscribers wake with false, and so do rotations still unkept.
    ~RotatedSender();

    // Replaces the value and wakes the subscribers when its refresh token differs from the one
    // held; otherwise nothing changes and nobody wakes. The call answers once the value may be
    // used: true when a keeper marked it kept; false at once when nothing changed or no keeper
    // listens, or later when the keeper went without keeping it.
    api::Call<bool> send_if_rotated(StoredSession const& next);
    // An observer of the channel, counting its current value as seen.
    RotatedReceiver subscribe() const { return RotatedReceiver(state_, false); }
    // The keeper (see above). It counts the current value as seen unless a rotation still waits
    // for a keeper that is going, which it then writes itself.
    RotatedReceiver subscribe_keeper() const { return RotatedReceiver(state_, true); }

private:
    std::shared_ptr<detail::RotatedState> state_;
};

}  // namespace auth
