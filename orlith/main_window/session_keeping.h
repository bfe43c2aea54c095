#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "auth/rotated.h"
#include "runtime/channel.h"
#include "auth/session.h"
#include "util/error.h"
#include "vorn/app/app.h"
#include "vorn/app/async_app.h"

// The signed-in session in the platform's credential store: one item per API address, named by
// it, whose secret is the stored session's bytes.
namespace orlith::main_window {

// None when nothing is kept; an error when the store could not be read or its bytes are no session.
vorn::Task<util::Result<std::optional<auth::StoredSession>>> read_kept_session(vorn::AsyncWindowContext acx, std::string server);

// The item's writes and its deletion, made in the order they were asked for. Each runs on the
// background executor, where two may run at once: a rotation's write already under way when the
// writer signs out could land after the deletion and sign them in again at the next start. So an
// operation starts only once the one asked for before it has ended, and it runs to its end even
// when whoever asked for it has gone (a keeper dropped at sign-out cannot stop a write the store
// is already making). Main thread only.
class KeptSessionItem {
public:
    // What the operations are made of; the platform's credential store unless a test says.
    struct Store {
        std::function<vorn::Task<util::Result<void>>(auth::StoredSession)> write;
        std::function<vorn::Task<util::Result<void>>()> remove;
    };

    // The platform's item named `server`.
    KeptSessionItem(vorn::App& app, std::string server);
    KeptSessionItem(vorn::App& app, Store store);

    // Writes `stored` once every operation asked for before has ended. Yields the write's outcome,
    // or none when the application went before it could be made.
    runtime::OneshotReceiver<util::Result<void>> write(auth::StoredSession stored) const;
    // Deletes the item once every operation asked for before has ended; a failure is logged and
    // changes nothing else.
    void forget() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// Writes `first` (a sign-in's session), then the item again each time the identity service
// rotates the session's refresh token, for as long as the task is held; `rotated` is the
// signed-in state's keeper (`SignedIn::keep_rotated`), which holds each rotation back from use
// until its write has finished. One task, so the writes reach the store in order. It is already
// running on the main thread when it returns.
vorn::Task<void> keep_rotated_sessions(vorn::App& app, KeptSessionItem item, auth::RotatedReceiver rotated,
                                       std::optional<auth::StoredSession> first = std::nullopt);

}  // namespace orlith::main_window
