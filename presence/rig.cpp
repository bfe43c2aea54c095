// The figure's spring rig, stepped at a fixed rate: its flight, looks, squash, lean, jiggle and
// spinner.

#include "presence/rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "presence/cursor.h"

namespace presence::rig {

namespace springs {

constexpr double pi = std::numbers::pi;
constexpr double step_length = 1.0 / 240.0;
// A step runs once this much has gathered: a frame of exactly 1/240 s, summed from its parts, may
// come out a hair short.
constexpr double step_threshold = 1.0 / 240.0 - 1e-6;
constexpr double longest_advance = 0.1;

Spring made(double value, double stiffness, double damping) { return {value, 0, value, stiffness, damping}; }

// The nearest whole number, halves away from zero.
double nearest(double x) { return std::round(x); }

// The nearest whole turn to an angle.
double whole_turn(double angle) { return 2 * pi * nearest(angle / (2 * pi)); }

double length(Point v) { return std::hypot(v.x, v.y); }

Linear linear(std::uint32_t rgb)
{
    auto channel = [](std::uint32_t byte) { return std::pow(static_cast<double>(byte) / 255.0, 2.2); };
    return {channel((rgb >> 16) & 0xff), channel((rgb >> 8) & 0xff), channel(rgb & 0xff)};
}

// Gamma encoding of one blended linear channel.
double encoded(double channel) { return 255.0 * std::pow(channel, 1.0 / 2.2); }

}  // namespace springs

using springs::pi;

Palettes colors(bool light)
{
    Linear const core = springs::linear(light ? 0xeef0f6 : 0xfffdf7);
    std::size_t const first = light ? 3 : 0;
    Palettes palettes{};
    for (std::size_t i = 0; i < looks; ++i) {
        auto const& entries = cursor::POSES[i].palette;
        palettes[i] = {core, springs::linear(entries[first]), springs::linear(entries[first + 1]),
                       springs::linear(entries[first + 2])};
    }
    return palettes;
}

Rig::Rig()
    : palettes(colors(false)),
      spinner_head_(-pi / 2),
      spinner_sweep_(4.6),
      jiggle_x_(springs::made(0, 576, 15.84)),
      jiggle_y_(springs::made(0, 576, 15.84)),
      scale_(springs::made(1, 484, 19.36)),
      tilt_(springs::made(0, 121, 12.1)),
      progress_(springs::made(1, 100, 15.6))
{
    // All eight share one constant pair, so their values keep summing to 1 as their targets do.
    for (Spring& w : weights_) {
        w = springs::made(0, 225, 30);
    }
    weights_[0] = springs::made(1, 225, 30);
}

double Rig::weight(Look look) const { return std::clamp(weights_[static_cast<std::size_t>(look)].value, 0.0, 1.0); }

void Rig::set_state(Look look)
{
    if (look == state_) {
        return;
    }
    state_ = look;
    state_changed_at_ = clock_;
    for (std::size_t i = 0; i < looks; ++i) {
        weights_[i].target = i == static_cast<std::size_t>(look) ? 1 : 0;
    }
    if (reduced_motion_) {
        settle();
        return;
    }
    // Every change of look pops; the check mark hops and pops more, the red arrow shakes.
    scale_.velocity += 0.9;
    if (look == Look::Done) {
        jiggle_y_.velocity -= 200;
        scale_.velocity += 2.2;
    } else if (look == Look::Declined) {
        jiggle_x_.velocity += 300;
    }
}

void Rig::move_to(bool snap, float x, float y)
{
    Point const target{static_cast<double>(x), static_cast<double>(y)};
    Point const delta{target.x - position_.x, target.y - position_.y};
    double const d = springs::length(delta);
    // The I-beam stays solid while it moves.
    if (d > 0.5 && state_ == Look::Writing) {
        state_changed_at_ = clock_;
    }
    if (snap || reduced_motion_) {
        position_ = target;
        moving_ = false;
        velocity_ = {};
        return;
    }
    if (d < 0.01) {
        return;
    }

    // Longer flights are slower springs.
    double const w = std::clamp(15 - d / 90, 7.5, 15.0);
    progress_ = {0, 0, 1, w * w, 1.56 * w};
    flight_.start = position_;
    flight_.destination = target;
    flight_.distance = d;
    landed_ = false;
    bool const was_moving = moving_;
    bool const had_stepped = stepped_;
    moving_ = true;
    stepped_ = false;

    double const speed = springs::length(velocity_);
    if (speed > 40) {
        // Leave along the current velocity: the path's tangent at its start, at the speed the
        // progress spring starts with, is the velocity itself.
        double const r = std::min(speed / (2 * w), 0.75 * d);
        flight_.control = {position_.x + r * velocity_.x / speed, position_.y + r * velocity_.y / speed};
        progress_.velocity = speed / (2 * r);
        return;
    }

    // From rest, a hop that bulges upward whichever way it goes.
    double const side = delta.x >= 0 ? -1 : 1;
    flight_.control = {position_.x + 0.5 * delta.x + 0.18 * side * -delta.y,
                       position_.y + 0.5 * delta.y + 0.18 * side * delta.x};
    double const f = std::min(d / 120, 1.0);
    Point const kick{-delta.x / d * 60 * f, -delta.y / d * 60 * f};
    if (!was_moving || had_stepped) {
        scale_.velocity -= f;
    } else {
        // Targets quicker than a step replace the kick not yet felt instead of piling up.
        jiggle_x_.velocity -= flight_.last_kick.x;
        jiggle_y_.velocity -= flight_.last_kick.y;
    }
    jiggle_x_.velocity += kick.x;
    jiggle_y_.velocity += kick.y;
    flight_.last_kick = kick;
}

void Rig::set_reduced_motion(bool on)
{
    bool const turned_on = on && !reduced_motion_;
    reduced_motion_ = on;
    if (turned_on) {
        settle();
    }
}

void Rig::advance(std::chrono::nanoseconds elapsed)
{
    auto const seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    auto const nanoseconds = elapsed - seconds;
    double const e = static_cast<double>(seconds.count()) + static_cast<double>(nanoseconds.count()) / 1e9;
    accumulator_ += std::clamp(e, 0.0, springs::longest_advance);
    while (accumulator_ >= springs::step_threshold) {
        step();
        accumulator_ -= springs::step_length;
    }
}

void Rig::step()
{
    double const h = springs::step_length;
    for (Spring& w : weights_) {
        w.step(h);
    }

    if (moving_) {
        stepped_ = true;
        progress_.step(h);
        double const t = progress_.value;
        // t is not clamped: an overshooting spring carries the figure past and back.
        auto bezier = [&](double s, double c, double d) { return (1 - t) * (1 - t) * s + 2 * t * (1 - t) * c + t * t * d; };
        Point const at{bezier(flight_.start.x, flight_.control.x, flight_.destination.x),
                       bezier(flight_.start.y, flight_.control.y, flight_.destination.y)};
        velocity_ = {(at.x - position_.x) / h, (at.y - position_.y) / h};
        position_ = at;
        if (!landed_ && t >= 1) {
            landed_ = true;
            scale_.velocity -= std::min(flight_.distance / 300, 1.4);
        }
        if (std::abs(progress_.velocity) <= 0.0005 && std::abs(1 - t) <= 0.0005) {
            position_ = flight_.destination;
            moving_ = false;
            velocity_ = {};
        }
    }

    tilt_.target = std::clamp(velocity_.x / 4200, -0.22, 0.22);
    jiggle_x_.step(h);
    jiggle_y_.step(h);
    scale_.step(h);
    tilt_.step(h);

    if (!reduced_motion_) {
        spinner_timer_ = weight(Look::Thinking) <= 0.002 ? 0 : spinner_timer_ + h;
        // Half a turn a second, with a jump of 3.7 rad each 2.2 s cycle while the arc grows from
        // 0.9 to 4.6 and shrinks back.
        double const u = spinner_timer_ / 2.2 + 0.5;
        double const n = std::floor(u);
        double const f = u - n;
        double const a = std::min(2 * f, 1.0);
        double const b = std::max(2 * f - 1, 0.0);
        auto smooth = [](double x) { return x * x * (3 - 2 * x); };
        spinner_head_ = spinner_timer_ * pi - pi / 2 + (n + smooth(a) - 1) * 3.7;
        spinner_sweep_ = (smooth(a) - smooth(b)) * 3.7 + 0.9;
    }

    if (weight(Look::Thinking) >= 0.5) {
        double w = spinner_head_ + pi / 2 - spin_;
        w -= 2 * pi * springs::nearest(w / (2 * pi));
        spin_ += 0.1 * w;
    } else {
        spin_ += (springs::whole_turn(spin_) - spin_) / 48;
    }

    clock_ += h;
}

void Rig::settle()
{
    for (Spring& w : weights_) {
        w.snap();
    }
    if (moving_) {
        position_ = flight_.destination;
        moving_ = false;
    }
    tilt_.target = 0;
    velocity_ = {};
    jiggle_x_.snap();
    jiggle_y_.snap();
    scale_.snap();
    tilt_.snap();
    spin_ = 0;
    spinner_timer_ = 0;
    spinner_head_ = -pi / 2;
    spinner_sweep_ = 4.6;
}

bool Rig::needs_frames() const
{
    if (reduced_motion_) {
        return false;
    }
    auto unsettled = [](Spring const& s, double limit) {
        return std::abs(s.velocity) > limit || std::abs(s.target - s.value) > limit;
    };
    if (std::abs(spin_ - springs::whole_turn(spin_)) > 0.001 || moving_) {
        return true;
    }
    if (std::any_of(weights_.begin(), weights_.end(), [&](Spring const& s) { return unsettled(s, 0.001); })) {
        return true;
    }
    if (unsettled(jiggle_x_, 0.02) || unsettled(jiggle_y_, 0.02) || unsettled(scale_, 0.0005) ||
        unsettled(tilt_, 0.0005)) {
        return true;
    }
    // These looks animate for as long as they show.
    return weight(Look::Thinking) > 0.005 || weight(Look::Breathing) > 0.005 || weight(Look::Writing) > 0.005;
}

Frame Rig::frame() const
{
    Frame frame;
    std::array<double, looks> w{};
    double total = 0;
    for (std::size_t i = 0; i < looks; ++i) {
        double const v = std::clamp(weights_[i].value, 0.0, 1.0);
        w[i] = v > 0.002 ? v : 0;
        total += w[i];
    }
    if (!(total > 0)) {
        // Out of reach of the operations, which keep the weights summing to 1; the look in force
        // then shows alone rather than nothing.
        w[static_cast<std::size_t>(state_)] = 1;
        total = 1;
    }

    Point mean;
    std::array<Linear, 4> blended{};
    double squares = 0;
    for (std::size_t i = 0; i < looks; ++i) {
        if (w[i] == 0) {
            continue;
        }
        Point const c = cursor::POSES[i].centre;
        mean.x += w[i] * c.x;
        mean.y += w[i] * c.y;
        for (std::size_t k = 0; k < 4; ++k) {
            for (std::size_t ch = 0; ch < 3; ++ch) {
                blended[k][ch] += w[i] * palettes[i][k][ch];
            }
        }
        frame.weights[i] = w[i] / total;
        squares += frame.weights[i] * frame.weights[i];
    }
    mean = {mean.x / total, mean.y / total};
    for (Linear& colour : blended) {
        for (double& channel : colour) {
            channel /= total;
        }
    }
    for (std::size_t i = 0; i < looks; ++i) {
        if (w[i] != 0) {
            frame.offsets[i] = {cursor::POSES[i].centre.x - mean.x, cursor::POSES[i].centre.y - mean.y};
        }
    }
    auto encoded = [](Linear const& c) {
        return color::Rgb{springs::encoded(c[0]), springs::encoded(c[1]), springs::encoded(c[2])};
    };
    frame.core = encoded(blended[0]);
    frame.stops = {encoded(blended[1]), encoded(blended[2]), encoded(blended[3])};
    frame.inflation = 4 * (1 - squares);

    double const osc = reduced_motion_ ? 0 : 0.5 + 0.5 * std::sin(2 * pi * clock_ / 1.6);
    double const since_still = clock_ - state_changed_at_ - 0.5;
    double const pulse =
        reduced_motion_ || !(since_still > 0) ? 0 : 0.85 * (0.5 - 0.5 * std::cos(2 * pi * since_still / 1.05));
    double const speed = springs::length(velocity_);
    double const heading = std::atan2(velocity_.y, velocity_.x);
    double const trail = reduced_motion_ ? 0 : std::clamp((speed - 150) / 700, 0.0, 1.0) * 0.8;

    double const breathing = weight(Look::Breathing);
    double const writing = weight(Look::Writing);
    double const breath = 1 + 0.035 * breathing * (2 * osc - 1);
    double const sx = breath / scale_.value;
    double const sy = breath * scale_.value;

    // forward(q) = M·R·(S·(q − c̄) + c̄): the squash about the blended centre, the tilt about the
    // design origin, then the area-preserving stretch along the heading.
    double const k = 1 + std::min(speed / 2800, 0.2);
    double const hc = std::cos(heading);
    double const hs = std::sin(heading);
    double const m00 = k * hc * hc + hs * hs / k;
    double const m01 = (k - 1 / k) * hc * hs;
    double const m11 = k * hs * hs + hc * hc / k;
    double const tc = std::cos(tilt_.value);
    double const ts = std::sin(tilt_.value);
    // M·R
    double const r00 = m00 * tc + m01 * ts;
    double const r01 = -m00 * ts + m01 * tc;
    double const r10 = m01 * tc + m11 * ts;
    double const r11 = -m01 * ts + m11 * tc;
    double const a = r00 * sx;
    double const b = r01 * sy;
    double const c = r10 * sx;
    double const d = r11 * sy;
    Point const shift{mean.x - sx * mean.x, mean.y - sy * mean.y};
    double const e = r00 * shift.x + r01 * shift.y;
    double const f = r10 * shift.x + r11 * shift.y;
    frame.forward = {a, b, c, d, e, f};
    double const det = a * d - b * c;
    double const ia = d / det;
    double const ib = -b / det;
    double const ic = -c / det;
    double const id = a / det;
    frame.inverse = {ia, ib, ic, id, -(ia * e + ib * f), -(ic * e + id * f)};
    frame.size_factor = std::sqrt(std::abs(det));

    frame.centre = {a * mean.x + b * mean.y + e, c * mean.x + d * mean.y + f};
    frame.anchor = {position_.x + jiggle_x_.value, position_.y + jiggle_y_.value};

    constexpr std::array<double, 3> radii{3.4, 2.6, 1.9};
    constexpr std::array<double, 3> lag{0.004, 0.008, 0.012};
    constexpr std::array<double, 3> farthest{7, 12, 16};
    for (std::size_t j = 0; j < 3; ++j) {
        double const behind = std::min(speed * lag[j], farthest[j]);
        frame.droplets[j] = {{frame.centre.x - behind * hc, frame.centre.y - behind * hs}, trail * radii[j], 6};
    }

    frame.gradient_direction = {std::cos(spin_ + pi / 2), std::sin(spin_ + pi / 2)};
    frame.spinner_head = spinner_head_;
    frame.spinner_sweep = spinner_sweep_;
    frame.glow_level = 1 - 0.45 * breathing * osc;
    frame.blink = 1 - writing * pulse;
    return frame;
}

}  // namespace presence::rig
