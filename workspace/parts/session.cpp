// The workspace's signed-in session.

#include "workspace/parts/session.h"

#include "workspace/workspace.h"

namespace workspace {

// Exposes the signed-in session's parts by reference, so callers share the session's own objects.
// The realtime channel and the live session may be absent and come back as optionals to be
// checked.
vorn::Entity<account::Account> const& Workspace::account() const { return session_->account; }

connection::Connection const& Workspace::connection() const { return session_->connection; }

local::LocalStore const& Workspace::local() const { return session_->local; }

// Stays true once the ending task is set, even after that task has finished, unless the task is
// cleared.
bool Workspace::session_ending() const { return session_->ending.has_value(); }

std::optional<realtime::Realtime> const& Workspace::realtime() const { return session_->realtime; }

// Dereferenced unchecked, as the writing settings are: both must be made before anyone asks.
vorn::Entity<provenance::Provenance> const& Workspace::provenance() const { return *session_->provenance; }
vorn::Entity<writing_settings::WritingSettings> const& Workspace::writing_settings() const { return *session_->writing_settings; }

std::optional<collab::session::Session> const& Workspace::live_session() const { return session_->live_session; }

}  // namespace workspace
