#pragma once

// The companion's figure as a rig of damped springs: where it is and where it flies, which look it
// shows and how far it has blended into it, and its squash, lean, jiggle and spinner. Integrated at
// a fixed 240 Hz, so the motion is the same at any display rate; time only comes in through
// `advance`. Each display frame the rig describes itself as a `Frame`, which raster.cpp paints.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "presence/color.h"
#include "presence/geometry.h"

namespace presence::rig {

// The figure's look; it indexes `cursor::POSES`.
enum class Look : std::uint8_t { Idle, Guiding, Thinking, Writing, Breathing, Done, Declined, AtCaret };

inline constexpr std::size_t looks = 8;

struct Spring {
    double value = 0;
    double velocity = 0;
    double target = 0;
    double stiffness = 0;
    double damping = 0;

    // Semi-implicit Euler: the position moves by the velocity just updated.
    void step(double h)
    {
        velocity += (stiffness * (target - value) - damping * velocity) * h;
        value += velocity * h;
    }
    void snap()
    {
        value = target;
        velocity = 0;
    }
};

// A colour in linear light, 0..1 per channel.
using Linear = std::array<double, 3>;
// For each pose: the core colour, then its gradient's first, middle and last stop.
using Palettes = std::array<std::array<Linear, 4>, looks>;

// The palettes of the light appearance (`light`) or the dark one.
Palettes colors(bool light);

// A drop of the trail behind a fast figure.
struct Droplet {
    Point centre;
    double radius = 0;
    double blend = 0;

    friend bool operator==(Droplet const&, Droplet const&) = default;
};

// One frame of the figure, everything the painter needs; equal frames paint equal pixels.
struct Frame {
    // For each pose: its centre less the blended centre, in design units.
    std::array<Point, looks> offsets{};
    // The poses' normalised weights (0 for poses left out).
    std::array<double, looks> weights{};
    std::array<Droplet, 3> droplets{};
    // The hotspot with its jiggle, in window logical pixels.
    Point anchor;
    // a, b, c, d, e, f: design = (a·x + b·y + e, c·x + d·y + f) of an anchor-relative point.
    std::array<double, 6> inverse{};
    // The same six numbers from design to anchor-relative.
    std::array<double, 6> forward{};
    Point gradient_direction;
    // The blended centre, anchor-relative.
    Point centre;
    double spinner_head = 0;
    double spinner_sweep = 0;
    double size_factor = 1;
    // How far the outline swells while poses blend.
    double inflation = 0;
    color::Rgb core;
    std::array<color::Rgb, 3> stops{};
    double glow_level = 1;
    double blink = 1;

    friend bool operator==(Frame const&, Frame const&) = default;

    // raster.cpp. The signed distance to the figure at an anchor-relative point in logical
    // pixels, negative inside.
    double distance(double x, double y) const;
    // The device pixels the figure (with its glow) can touch in a window of `width` × `height`
    // device pixels at `scale`; none when it shows nowhere in it.
    std::optional<Box> covered(float scale, std::uint32_t width, std::uint32_t height) const;
    // The figure's pixels for exactly `box`.
    Pixels paint(Box box, float scale) const;
};

// The current move: a quadratic path from start through control to destination.
struct Flight {
    Point start;
    Point control;
    Point destination;
    // The jiggle kick this flight gave, taken back when another move replaces it before a step.
    Point last_kick;
    double distance = 0;
};

class Rig {
public:
    Rig();

    // Loaded by the owner from `colors` together with `light`, whenever the window's appearance
    // differs from `light`.
    Palettes palettes;
    bool light = false;

    void set_state(Look look);
    // Sends the hotspot to (x, y): a jump with `snap` or under reduced motion, else a flight.
    void move_to(bool snap, float x, float y);
    void set_reduced_motion(bool on);
    // Integrates over `elapsed`, at most 0.1 s of it.
    void advance(std::chrono::nanoseconds elapsed);
    bool needs_frames() const;
    Frame frame() const;

    // What the owner anchors other elements on.
    Point position() const { return position_; }
    Point destination() const { return flight_.destination; }
    bool moving() const { return moving_; }
    bool landed() const { return landed_; }

    // The rest, for those who check the motion.
    Look state() const { return state_; }
    Point velocity() const { return velocity_; }
    Flight const& flight() const { return flight_; }
    Spring const& progress() const { return progress_; }
    Spring const& scale() const { return scale_; }
    Spring const& tilt() const { return tilt_; }
    Spring const& jiggle_x() const { return jiggle_x_; }
    Spring const& jiggle_y() const { return jiggle_y_; }
    std::array<Spring, looks> const& weights() const { return weights_; }
    double clock() const { return clock_; }
    double accumulator() const { return accumulator_; }
    double spin() const { return spin_; }

private:
    void step();
    void settle();
    double weight(Look look) const;

    std::array<Spring, looks> weights_;
    double spinner_head_;
    double spinner_sweep_;
    Point position_;
    Point velocity_;
    Spring jiggle_x_;
    Spring jiggle_y_;
    double clock_ = 0;
    double accumulator_ = 0;
    double state_changed_at_ = 0;
    double spinner_timer_ = 0;
    double spin_ = 0;
    Spring scale_;
    Spring tilt_;
    Flight flight_;
    Spring progress_;
    bool moving_ = false;
    bool stepped_ = false;
    bool landed_ = false;
    Look state_ = Look::Idle;
    bool reduced_motion_ = false;
};

}  // namespace presence::rig
