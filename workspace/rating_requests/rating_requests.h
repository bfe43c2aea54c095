#pragma once

#include <chrono>
#include <string>
#include <unordered_map>

#include "assist/ratings/ratings.h"
#include "vorn/app/app.h"
#include "connection/connection.h"

// The workspace's client of the service's AI result ratings: it serves the read and save requests
// of `ResultRatings` and reports each outcome back to it.
namespace workspace::rating_requests {

inline constexpr char const* target = "workspace::rating_requests";
// A result the service does not know yet may be recorded a moment later: a not-found read is asked
// again twice, this far apart, before it counts as missing.
inline constexpr std::chrono::milliseconds not_found_retry{500};
inline constexpr int not_found_attempts = 3;
// Every result is rated in its first version.
inline constexpr std::uint32_t result_version = 1;

class RatingRequests {
public:
    // Subscribes to the requests of `ratings`.
    RatingRequests(connection::Connection connection, vorn::Entity<assist::ratings::ResultRatings> const& ratings,
                   vorn::Context<RatingRequests>& cx);

    void read(std::string result_id, vorn::Context<RatingRequests>& cx);
    void save(assist::ratings::requests::Save request, vorn::Context<RatingRequests>& cx);

private:
    // The latest request's task for each result: a newer request for the id replaces, and so
    // cancels, the older, so that a stale reply never lands last.
    void serve(std::string const& result_id, vorn::Task<void> task);

    connection::Connection connection_;
    vorn::WeakEntity<assist::ratings::ResultRatings> ratings_;
    std::unordered_map<std::string, vorn::Task<void>> tasks_;
    vorn::Subscription rating_requests_;
};

}  // namespace workspace::rating_requests
