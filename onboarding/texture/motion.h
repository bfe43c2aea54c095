#pragma once

#include <optional>

#include "onboarding/texture/scene.h"

// How the texture moves between frames: the decay of push, activity and emphasis, the retiring of
// ripples, and the pointer's velocity. The entity's frame loop runs `frame_step` every 33.333 ms
// until it answers settled.
namespace onboarding::texture::motion {

inline constexpr std::size_t most_ripples = 6;
inline constexpr float ripple_life = 2.85f;
inline constexpr float dwell_radius = 9.0f;

// Advances the scene by `dt` seconds; false once nothing moves any more.
bool frame_step(scene::Scene& scene, float dt);

// Adds a click's ring at the scene's time, dropping the oldest beyond six.
void add_ripple(scene::Scene& scene, scene::Point at);

// The pointer's velocity between two samples `elapsed_seconds` apart, scaled as the push expects;
// a difference that cannot be taken, or less than 4 ms, counts as 4 ms.
scene::Point velocity(scene::Point from, scene::Point to, std::optional<double> elapsed_seconds);

// Where the caption stands for a word at `anchor` at time `time` in a viewport: its horizontal
// centre, held 120 px inside the edges, and its bottom inset, at least 56 px below the top.
struct CaptionPlace {
    float center_x;
    float bottom;
};
CaptionPlace caption_place(scene::Point anchor, float time, float width, float height);

}  // namespace onboarding::texture::motion
