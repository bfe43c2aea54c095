#pragma once

#include "assist/host/assist_host.h"
#include "assist/memory.h"
#include "assist/ratings/ratings.h"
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
};

}  // namespace workspace::parts
