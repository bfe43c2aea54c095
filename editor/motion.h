#pragma once

#include <cstdint>
#include <optional>

#include "document/position.h"

// How far the caret moves, or a deletion reaches.
namespace editor::motion {

enum class Motion : std::uint8_t {
    PreviousCharacter = 0,
    NextCharacter = 1,
    PreviousWordStart = 2,
    NextWordEnd = 3,
    LineStart = 4,
    LineEnd = 5,
    Up = 6,
    Down = 7,
};

// Where a motion leads; vertical motions carry the horizontal position they keep.
struct Target {
    document::Position position = 0;
    std::optional<float> goal_x;
    friend bool operator==(Target const&, Target const&) = default;
};

}  // namespace editor::motion
