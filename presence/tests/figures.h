#pragma once

// The figures the painter's tests and goldens draw, each a rig driven on its own clock to a
// moment worth seeing, and a plain painter that takes the exact distance at every pixel.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "presence/rig.h"

namespace presence::testing {

struct Figure {
    std::string name;
    // The figure at its moment, its hotspot at (40, 36), in the light or the dark palettes.
    std::function<rig::Frame(bool light)> frame;
};

inline rig::Rig made(bool light)
{
    rig::Rig rig;
    rig.palettes = rig::colors(light);
    rig.light = light;
    rig.move_to(true, 40, 36);
    return rig;
}

inline void run_frames(rig::Rig& rig, int frames)
{
    for (int i = 0; i < frames; ++i) {
        rig.advance(std::chrono::nanoseconds(16'666'667));
    }
}

// Every look at rest (1.55 s after it was taken, when the I-beam's blink is up again), a morph halfway from the arrow to the
// spinner, and a flight at full speed with its droplets.
inline std::vector<Figure> figures()
{
    std::vector<Figure> all;
    char const* const names[] = {"idle", "guiding", "thinking", "writing", "breathing", "done", "declined", "at_caret"};
    for (std::size_t look = 0; look < rig::looks; ++look) {
        all.push_back({names[look], [look](bool light) {
                           rig::Rig rig = made(light);
                           rig.set_state(static_cast<rig::Look>(look));
                           run_frames(rig, 93);
                           return rig.frame();
                       }});
    }
    all.push_back({"half_morph", [](bool light) {
                       rig::Rig rig = made(light);
                       rig.set_state(rig::Look::Thinking);
                       // Critically damped at 15 rad/s: the blend is halfway after about 0.112 s.
                       for (int i = 0; i < 27; ++i) {
                           rig.advance(std::chrono::nanoseconds(4'166'667));
                       }
                       return rig.frame();
                   }});
    all.push_back({"flight", [](bool light) {
                       rig::Rig rig = made(light);
                       rig.move_to(true, -860, 36);
                       rig.move_to(false, 40, 36);
                       // The fastest moment of a 900 px flight.
                       rig::Rig fastest = rig;
                       double top = 0;
                       for (int i = 0; i < 120; ++i) {
                           rig.advance(std::chrono::nanoseconds(4'166'667));
                           double const speed = std::hypot(rig.velocity().x, rig.velocity().y);
                           if (speed > top) {
                               top = speed;
                               fastest = rig;
                           }
                       }
                       return fastest.frame();
                   }});
    return all;
}

// The figure shaded from its exact distance at every pixel, as the tiled painter would with no
// tiles.
inline Pixels painted_exactly(rig::Frame const& f, Box box, float scale)
{
    double const s = static_cast<double>(scale);
    Pixels pixels(std::size_t(box.width) * box.height * 4, 0);
    for (std::uint32_t j = 0; j < box.height; ++j) {
        for (std::uint32_t i = 0; i < box.width; ++i) {
            double const px = (box.left + i + 0.5) / s - f.anchor.x;
            double const py = (box.top + j + 0.5) / s - f.anchor.y;
            double const d = f.distance(px, py);
            double const g = std::clamp(((px - f.centre.x) * f.gradient_direction.x +
                                         (py - f.centre.y) * f.gradient_direction.y) / 13, -1.0, 1.0);
            color::Rgb const end = g < 0 ? f.stops[0] : f.stops[2];
            double const t = std::abs(g);
            double const fill[3] = {f.stops[1].r + (end.r - f.stops[1].r) * t, f.stops[1].g + (end.g - f.stops[1].g) * t,
                                    f.stops[1].b + (end.b - f.stops[1].b) * t};
            double const core[3] = {f.core.r, f.core.g, f.core.b};
            double const alpha = std::clamp(0.5 - d * s / 1.25, 0.0, 1.0);
            double const dg = std::clamp(d, 0.0, 24.0);
            double const glow = (0.7 * std::exp(-dg / 2.2) + 0.16 * std::exp(-dg / 6.5)) * f.glow_level * f.blink;
            double const u = std::clamp(-d / 1.4, 0.0, 1.0);
            double const shade = 0.35 + 0.45 * u * u * (3 - 2 * u);
            double const a = alpha > 0 ? f.blink * alpha + (1 - alpha) * glow : glow;
            double out[3];
            for (int c = 0; c < 3; ++c) {
                double const inner = fill[c] + shade * (core[c] - fill[c]);
                out[c] = alpha > 0 ? fill[c] + f.blink * alpha / a * (inner - fill[c]) : fill[c];
            }
            std::uint8_t* p = pixels.data() + (std::size_t(j) * box.width + i) * 4;
            p[0] = byte_of(out[2]);
            p[1] = byte_of(out[1]);
            p[2] = byte_of(out[0]);
            p[3] = byte_of(255 * a);
        }
    }
    return pixels;
}

}  // namespace presence::testing
