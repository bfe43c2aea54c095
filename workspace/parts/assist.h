#pragma once

#include <optional>

#include "assist/host/assist_host.h"
#include "assist/host/chat_handoff.h"
#include "assist/memory.h"
#include "assist/ratings/ratings.h"
#include "assist/scenes/scenes.h"
#include "vorn/app/app.h"
#include "workspace/rating_requests/rating_requests.h"

namespace workspace::parts {

// What the assist features of every page share while the window lives: the host of their requests,
// the memory a page's checks leave behind, the votes on AI results and their client.
struct Assist {
    vorn::Entity<assist::host::AssistHost> host;
    vorn::Entity<assist::AssistMemory> memory;
    vorn::Entity<assist::ratings::ResultRatings> ratings;
    vorn::Entity<rating_requests::RatingRequests> rating_requests;
    // The open page's outline scenes for the continuation at the caret; empty until an outline
    // fills it.
    vorn::Entity<assist::scenes::CaretScenes> scenes;

    // The Ask conversation being carried to the chat, with its call; a newer hand-off replaces it.
    struct PendingHandoff {
        assist::host::ChatHandoff handoff;
        vorn::Task<void> call;
    };
    std::optional<PendingHandoff> handoff;
};

}  // namespace workspace::parts
