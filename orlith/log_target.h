#pragma once

#include <string_view>

namespace orlith {

// What the application's own start and serving log under.
inline constexpr std::string_view log_target = "orlith";

}  // namespace orlith
