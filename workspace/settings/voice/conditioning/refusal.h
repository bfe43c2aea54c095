#pragma once

#include <string_view>

#include "workspace/connection/connection.h"

namespace workspace::settings::voice::conditioning {

// Whether the service refused the request with this error code (a stale revision, for one).
inline bool refused_with(connection::RequestError const& error, std::string_view code)
{
    auto const* api = error.api_error();
    auto const* rejection = api ? api->rejection() : nullptr;
    return rejection && rejection->code == code;
}

}  // namespace workspace::settings::voice::conditioning
