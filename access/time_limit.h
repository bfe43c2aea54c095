#pragma once

#include <chrono>
#include <optional>

#include "api/call.h"
#include "api/http_client.h"

namespace access_proxy {

// Sends `request` and gives its reply, or none when `limit` ran out first (the exchange is then
// abandoned).
api::Call<std::optional<api::HttpResult>> within(api::HttpClient const& http, api::Request request,
                                                 std::chrono::milliseconds limit);

}  // namespace access_proxy
