#pragma once

#include <string_view>

namespace spelling {

// What the spell checker's files log under.
inline constexpr std::string_view log_target = "spelling";

}  // namespace spelling
