#pragma once

#include <optional>

#include "collab/session/session.h"
#include "realtime/realtime.h"
#include "vorn/app/app.h"
#include "workspace/account/account.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/provenance/provenance.h"
#include "workspace/writing_settings/writing_settings.h"

namespace workspace::parts {

// The signed-in writer's session: the service and the realtime channel, the live pages' session
// over them, this computer's store and the account, and the one end of it all.
struct Session {
    Session(connection::Connection connection, local::LocalStore local, vorn::Entity<account::Account> account)
        : connection(std::move(connection)), local(std::move(local)), account(std::move(account))
    {
    }

    // Declaration order is release order: the connection and the realtime channel outlive what
    // runs over them.
    connection::Connection connection;
    std::optional<realtime::Realtime> realtime;
    std::optional<vorn::Task<void>> realtime_task;
    // The open project's collaboration session; another project's replaces it.
    std::optional<collab::session::Session> live_session;
    local::LocalStore local;
    vorn::Entity<account::Account> account;
    // Keeps the open page's text, then tells the main window; set once.
    std::optional<vorn::Task<void>> ending;
    std::optional<vorn::Task<void>> newsletter_task;
    // Made with the workspace; what it still holds when the workspace goes is lost.
    std::optional<vorn::Entity<provenance::Provenance>> provenance;
    // Made with the workspace, with the assist host it publishes to.
    std::optional<vorn::Entity<writing_settings::WritingSettings>> writing_settings;
};

}  // namespace workspace::parts
