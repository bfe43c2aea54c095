#pragma once

// The kit's five control sizes, shared by text buttons, icon buttons, tool buttons, chrome
// buttons and input frames, with what each of them takes from a size. Lengths in rems.

#include <cstdint>

#include "theme/type_scale.h"

namespace ui {

enum class ControlSize : std::uint8_t { Tiny, Small, Medium, Large, Huge };

struct ControlMetrics {
    float height;
    float button_padding;
    float button_radius;
    float icon_button_radius;
    float tool_padding;
    float tool_radius;
    float tool_icon;
    theme::TypeStyle tool_text;
};

ControlMetrics const& metrics(ControlSize size);

// Fully rounded ends at any size: 9999 pixels at the default rem size.
inline constexpr float pill_radius = 624.9375f;

}  // namespace ui
