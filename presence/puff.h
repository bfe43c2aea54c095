#pragma once

// The burst of cloud that comes with the figure's pop: seven puffs that swell out and drift up, a
// soft puff in the middle and five sparks, each an animated circle along eased keys. The same
// eased keys (`along`) time the figure's own pop-in scale.

#include <chrono>
#include <cstdint>
#include <vector>

#include "presence/cloud.h"

namespace presence::puff {

// The control points of a cubic-bezier easing from (0, 0) to (1, 1).
struct Ease {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;
};

// One point of a track: how it eases on toward the next key, its offset and level, and when it
// falls, as a fraction of the track's duration.
struct Key {
    Ease ease;
    double offset_x = 0;
    double offset_y = 0;
    double at = 0;
    double level = 0;
};

// A track's value at one moment.
struct Sample {
    double x = 0;
    double y = 0;
    double level = 0;
};

// The track of `keys` running `duration` seconds from `start`, at `now`.
Sample along(double start, double duration, double now, std::vector<Key> const& keys);

// One animated circle of the burst; times in seconds after the burst begins.
struct Piece {
    std::vector<Key> keys;
    double start = 0;
    double duration = 0;
    double radius = 0;
};

struct Puff {
    // A burst of `size` logical pixels; one seed always makes the same burst.
    Puff(std::uint64_t seed, float size);

    // The burst around `centre` (window logical pixels) `elapsed` after it began.
    cloud::Cloud cloud(float x, float y, std::chrono::nanoseconds elapsed) const;

    // 7 puffs, the centre puff, 5 sparks.
    std::vector<Piece> pieces;
};

}  // namespace presence::puff
