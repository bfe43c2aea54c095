#pragma once

// The motions the docked and the floating form share, so that the caption and the figure look
// alike in both.

#include <chrono>

#include "ui/motion/motion.h"

namespace workspace::vael::dock {

// The follow-up field growing out of the caption.
inline constexpr ui::motion::Timing grown_timing{{0.16f, 1.0f, 0.3f, 1.0f}, std::chrono::milliseconds(260)};
// The figure and caption shown or hidden.
inline constexpr ui::motion::Timing shown_timing{{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(260)};
// Below one step of an 8-bit alpha a fading element draws nothing, so it may stop drawing.
inline constexpr float barely = 1.0f / 255.0f;

}  // namespace workspace::vael::dock
