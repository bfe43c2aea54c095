#pragma once

#include <string_view>

namespace realtime::connection {

// What the connection's files log under.
inline constexpr std::string_view log_target = "realtime::connection";

}  // namespace realtime::connection
