#pragma once

#include <cstdint>
#include <string>

#include "assist/ratings/ratings.h"
#include "realtime/realtime.h"
#include "vorn/app/app.h"
#include "workspace/chat/page_link.h"
#include "workspace/chat/panel.h"
#include "connection/connection.h"

// What the workspace builds the chat panel from, apart from the panel's header, which only names
// it: the realtime channel's header is the largest the panel would otherwise pass on.
namespace workspace::chat {

// What the workspace builds the panel from.
struct PanelParts {
    connection::Connection connection;
    realtime::Realtime realtime;
    std::string project_id;
    PageLink page;
    std::uint32_t page_number = 0;
    vorn::Entity<assist::ratings::ResultRatings> ratings;
};

}  // namespace workspace::chat
