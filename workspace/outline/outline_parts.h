#pragma once

#include <optional>

#include "api/ids.h"
#include "realtime/realtime.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/outline/outline.h"

// What the workspace builds the outline from, apart from the outline's header, which only names
// it: the realtime channel's header is the largest the outline would otherwise pass on.
namespace workspace::outline {

struct OutlineParts {
    connection::Connection connection;
    std::optional<realtime::Realtime> realtime;
    local::LocalStore store;
    vorn::Entity<library::Library> library;
    vorn::Entity<writing_settings::WritingSettings> writing_settings;
    api::projects::ProjectId project_id;
};

}  // namespace workspace::outline
