#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vorn/app/app.h"

// The controls legend: the list of the canvas's gestures that opens by itself on an empty canvas
// until the writer has dismissed it once on this computer.
namespace workspace::canvas::controls {

inline constexpr std::string_view dismissed_key = "brenvale:canvas:controlsLegendDismissed:v1";

enum class LegendState : std::uint8_t { Unread = 0, NotDismissed = 1, Dismissed = 2 };

struct Legend {
    std::optional<vorn::Task<void>> read_task;
    std::optional<vorn::Task<void>> dismiss_task;
    LegendState state = LegendState::Unread;
    // Opened with the help button.
    bool open = false;

    // Whether it shows on a canvas that is loaded (`loaded`) with `cards` cards.
    bool shows(bool loaded, std::size_t cards) const
    {
        return open || (state == LegendState::NotDismissed && loaded && cards == 0);
    }
};

// One piece of a gesture as the legend draws it.
struct Part {
    enum class Kind : std::uint8_t { Key, Text, Or };
    Kind kind = Kind::Text;
    std::string_view text;
};

struct Row {
    std::string_view meaning;
    std::vector<Part> gesture;
};

// The legend's rows, in order; alternatives are separated by an `Or` part.
std::span<Row const> rows();

}  // namespace workspace::canvas::controls
