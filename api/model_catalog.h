#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace api::model_catalog {

// How hard the model reasons before it answers.
enum class ReasoningEffort : std::uint8_t { none, minimal, low, medium, high, xhigh, max };

inline constexpr std::array<std::string_view, 7> reasoning_effort_names{"none", "minimal", "low", "medium",
                                                                        "high", "xhigh", "max"};

inline std::string_view name(ReasoningEffort effort)
{
    return reasoning_effort_names[static_cast<std::size_t>(effort)];
}

}  // namespace api::model_catalog
