#pragma once

// How the persona orbs move while they think: each of the artwork's three blurred circles follows
// a keyframe track, forward through its keyframes in one period and back in the next, and the
// artwork's text is rewritten so that each circle carries the transform of the moment.

#include <span>
#include <string>
#include <string_view>

namespace ui::thinking_avatar {

// Offsets are in the artwork's 100 by 100 units.
struct Keyframe {
    float time = 0.0f;  // in the loop, 0 to 1
    float dx = 0.0f;
    float dy = 0.0f;
    float scale = 1.0f;
};

struct Track {
    // The exact opening text of the circle's element in the artwork.
    std::string_view circle;
    // Seconds.
    float period = 0.0f;
    std::span<Keyframe const> keyframes;
};

struct Transform {
    float dx = 0.0f;
    float dy = 0.0f;
    float scale = 1.0f;
};

// The three tracks, in the order they are applied.
std::span<Track const> tracks();

// Where in its keyframes a track of `period` seconds is at `t` seconds: 0 to 1 in even periods,
// 1 back to 0 in odd ones.
float phase(float t, float period);

// The track's transform at `t` seconds: linear between the keyframes around the phase, eased
// by cubic-bezier(0.42, 0, 0.58, 1); none for a track of fewer than two keyframes.
Transform pose(Track const& track, float t);

// The shortest decimal that reads back as the same float, without exponent ("40", "-30", "1.4").
std::string shortest(float value);

// The artwork's text with every circle of a track carrying the track's transform at `t` seconds,
// about the artwork's centre (50, 50). Text without the circles comes back as it was.
std::string posed_svg(std::string_view svg, float t);

}  // namespace ui::thinking_avatar
