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

// Writes or deletes the item in the background; a failure is logged and changes nothing else.
void keep_session(vorn::App& app, std::string server, auth::StoredSession stored);
void forget_kept_session(vorn::App& app, std::string server);

// Writes the item again each time the identity service rotates the session's refresh token, for
// as long as the task is held. The task is already running on the main thread when it returns.
vorn::Task<void> keep_rotated_sessions(vorn::App& app, std::string server, auth::RotatedReceiver rotated);

}  // namespace orlith::main_window
