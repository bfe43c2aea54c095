// How the writing texture moves from frame to frame.

#include "onboarding/texture/motion.h"

#include <algorithm>
#include <cmath>

#include "onboarding/texture/field.h"

namespace onboarding::texture::motion {

bool frame_step(scene::Scene& scene, float dt)
{
    scene.time += dt;
    if (scene.peak_push > 0) {
        scene.peak_push *= 0.9f;
        if (scene.peak_push <= 0.01f) {
            std::ranges::fill(scene.push, std::pair{0.0f, 0.0f});
            scene.peak_push = 0;
        } else {
            for (auto& [x, y] : scene.push) {
                x *= 0.9f;
                y *= 0.9f;
            }
        }
    }
    scene.activity *= 0.94f;
    if (scene.activity <= 0.02f) {
        scene.activity = 0;
    }
    float const target = scene.highlight.active ? 1.0f : 0.0f;
    float& s = scene.highlight.strength;
    s = s + (target - s) * 0.14f;
    if (std::abs(s - target) <= 0.01f) {
        s = target;
    }
    std::erase_if(scene.ripples, [&](scene::Ripple const& ripple) { return !(scene.time - ripple.born <= ripple_life); });
    return scene.peak_push > 0.01f || scene.activity > 0.02f || !scene.ripples.empty() || std::abs(s - target) > 0.01f;
}

void add_ripple(scene::Scene& scene, scene::Point at)
{
    if (scene.ripples.size() >= most_ripples) {
        scene.ripples.erase(scene.ripples.begin());
    }
    scene.ripples.push_back({at.x, at.y, scene.time});
}

scene::Point velocity(scene::Point from, scene::Point to, std::optional<double> elapsed_seconds)
{
    double const seconds = std::max(elapsed_seconds.value_or(0.004), 0.004);
    auto const milliseconds = static_cast<float>(seconds * 1000.0);
    return {(to.x - from.x) / milliseconds * 14.0f, (to.y - from.y) / milliseconds * 14.0f};
}

CaptionPlace caption_place(scene::Point anchor, float time, float width, float height)
{
    auto const drift = field::ambient_offset(anchor.x, anchor.y, time);
    float const ax = anchor.x + drift.x;
    float const ay = anchor.y + drift.y;
    return {std::clamp(ax, 120.0f, std::max(width - 120.0f, 120.0f)), height - std::max(ay, 56.0f)};
}

}  // namespace onboarding::texture::motion
