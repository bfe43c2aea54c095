#pragma once

// A small square box that shows a check when checked. Purely visual: it has no id, no focus and
// takes no clicks; the row around it handles the press.

#include <cstdint>
#include <optional>

#include "vorn/elements/div.h"

namespace ui::check_mark {

enum class Appearance : std::uint8_t { Light, Dark };

struct CheckMark {
    bool checked = false;
    bool disabled = false;
    std::optional<Appearance> appearance;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::check_mark
