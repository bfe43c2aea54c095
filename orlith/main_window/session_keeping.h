#pragma once

#include <optional>
#include <string>

#include "auth/rotated.h"
#include "auth/session.h"
#include "util/error.h"
#include "vorn/app/app.h"
#include "vorn/app/async_app.h"

// The signed-in session in the platform's credential store: one item per API address, named by
// it, whose secret is the stored session's bytes.
namespace orlith::main_window {

// None when nothing is kept; an error when the store could not be read or its bytes are no session.
vorn::Task<util::Result<std::optional<auth::StoredSession>>> read_kept_session(vorn::AsyncWindowContext acx, std::string server);

// Deletes the item in the background; a failure is logged and changes nothing else.
void forget_kept_session(vorn::App& app, std::string server);

// Writes `first` (a sign-in's session), then the item again each time the identity service
// rotates the session's refresh token, for as long as the task is held; `rotated` is the
// signed-in state's keeper (`SignedIn::keep_rotated`), which holds each rotation back from use
// until its write has finished. One task, so the writes reach the store in order. It is already
// running on the main thread when it returns.
vorn::Task<void> keep_rotated_sessions(vorn::App& app, std::string server, auth::RotatedReceiver rotated,
                                       std::optional<auth::StoredSession> first = std::nullopt);

}  // namespace orlith::main_window
