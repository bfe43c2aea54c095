#pragma once

#include <string_view>

namespace onboarding::flow {

// What the sign-in flow's files log under.
inline constexpr std::string_view log_target = "onboarding::flow";

}  // namespace onboarding::flow
