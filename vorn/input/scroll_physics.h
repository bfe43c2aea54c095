#pragma once

#include <array>
#include <deque>
#include <optional>

#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"
#include "vorn/input/events.h"

namespace vorn::gestures {

// The recent positions of a moving finger, to estimate its velocity when it lifts.
class VelocityTracker {
public:
    static constexpr std::size_t capacity = 20;

    void push(Instant time, Point<Pixels> position);
    // The velocity at the newest sample, in pixels per second: the slope of a least-squares
    // quadratic over the samples of the last 100 ms.
    Point<Pixels> velocity() const;
    std::optional<Instant> newest_time() const;
    bool empty() const { return samples_.empty(); }

private:
    struct Sample {
        Instant time;
        Point<Pixels> position;
    };
    std::deque<Sample> samples_;
};

// How far and how long a fling travels after the finger lifts.
struct ScrollPhysics {
    enum class Model : std::uint8_t { Exponential, Spline };
    Model model = Model::Exponential;
    float rate = 0.998f;  // exponential: the fraction of speed kept per millisecond
    float friction = 0;   // spline
    float pixel_density = 0;

    static ScrollPhysics exponential(float rate) { return {Model::Exponential, rate, 0, 0}; }
    static ScrollPhysics spline(float friction, float pixel_density)
    {
        return {Model::Spline, 0, friction, pixel_density};
    }

    // Zero when the speed (px/s) makes no fling.
    Duration fling_duration(float speed) const;
    // The distance travelled after `time_limit`, never beyond the fling's duration.
    float fling_distance(Duration time_limit, float speed) const;
    // The whole distance of a fling.
    float total_distance(float speed) const;
};

namespace friction_spline {
// The position curve of the spline model at hundredths of the fling's duration.
std::array<float, 101> const& spline_position();
}  // namespace friction_spline

// Locks a wheel or trackpad gesture to its dominant axis; decides again after a pause of 28 ms or
// when the motion clearly turns.
class OngoingScroll {
public:
    // Changes `delta` in place.
    void filter(Point<Pixels>& delta, TouchPhase phase, Instant now);
    std::optional<Axis> axis() const { return axis_; }

private:
    std::optional<Instant> last_event_;
    std::optional<Axis> axis_;
};

}  // namespace vorn::gestures
