#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "util/shared_string.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"

namespace ui::text_area {
class TextArea;
}  // namespace ui::text_area

// The continue-from-here form: guidance, the number of scenes, and once submitted the task that
// waits for the continuation.
namespace workspace::outline::insert_slot::continue_form {

inline constexpr std::string_view log_target = "workspace::outline::insert_slot";
inline constexpr std::uint32_t fewest = 1;
inline constexpr std::uint32_t most = 20;

struct Continue {
    std::optional<vorn::Task<void>> drafting;
    std::optional<util::SharedString> error;
    vorn::Entity<ui::text_area::TextArea> guidance;
    vorn::Subscription events;
    std::uint32_t count = fewest;
};

// The stepper's moves, kept between 1 and 20.
inline std::uint32_t fewer(std::uint32_t count) { return count > fewest ? count - 1 : fewest; }
inline std::uint32_t more(std::uint32_t count) { return count < most ? count + 1 : most; }

}  // namespace workspace::outline::insert_slot::continue_form
