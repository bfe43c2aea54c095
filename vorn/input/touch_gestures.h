#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include <boost/container/small_vector.hpp>

#include "vorn/base/runtime.h"
#include "vorn/input/events.h"
#include "vorn/input/scroll_physics.h"

namespace vorn::gestures {

struct TouchGestureConfig {
    Duration multi_tap_interval = std::chrono::milliseconds(400);
    Duration long_press_delay = std::chrono::milliseconds(500);
    float touch_slop = 8.0f;
    float multi_tap_slop = 16.0f;
    float min_fling_speed = 50.0f;
    ScrollPhysics physics = ScrollPhysics::exponential(0.998f);
};

// A gesture ready for dispatch through the window's mouse listeners.
struct RecognizedTouchGesture {
    enum class Kind : std::uint8_t { Scroll, Tap, Drag, LongPress };
    Kind kind;
    ScrollWheelEvent scroll;
    MouseDownEvent tap_down;
    MouseUpEvent tap_up;
    TouchDragEvent drag;
    LongPressEvent long_press;

    static RecognizedTouchGesture of_scroll(ScrollWheelEvent e) { return {Kind::Scroll, e, {}, {}, {}, {}}; }
    static RecognizedTouchGesture of_tap(MouseDownEvent down, MouseUpEvent up)
    {
        return {Kind::Tap, {}, down, up, {}, {}};
    }
    static RecognizedTouchGesture of_drag(TouchDragEvent e) { return {Kind::Drag, {}, {}, {}, e, {}}; }
    static RecognizedTouchGesture of_long_press(LongPressEvent e) { return {Kind::LongPress, {}, {}, {}, {}, e}; }
};
using RecognizedGestures = boost::container::small_vector<RecognizedTouchGesture, 2>;

// Turns one finger's raw touch points into taps, axis-locked scrolls with flings, long presses and
// touch drags. Pure: the window dispatches what it returns and tells it which offers were claimed.
class TouchGestureRecognizer {
public:
    struct Pending {
        VelocityTracker samples;
        std::uint64_t touch_id;
        Point<Pixels> origin, last_position, scroll_point, direction;
        Instant long_press_deadline;
        bool long_press_fired = false;
        bool drag_offered = false;
    };
    struct Scrolling {
        VelocityTracker samples;
        std::uint64_t touch_id;
        Point<Pixels> origin, last_position, scroll_point, direction;
        bool horizontal = false;
    };
    struct LongPressing {
        VelocityTracker samples;
        std::uint64_t touch_id;
        Point<Pixels> origin, last_position;
    };
    struct Dragging : LongPressing {};
    using State = std::variant<std::monostate, Pending, Scrolling, LongPressing, Dragging>;

    explicit TouchGestureRecognizer(TouchGestureConfig config = {}) : config_(config) {}

    RecognizedGestures handle_touch(TouchEvent const& event, Instant now);

    // After a Drag Started offer that a listener claimed.
    void claim_drag();
    // After a LongPress Started that a listener claimed.
    void claim_long_press();
    // The long-press timer fired: the event to dispatch, when the touch still waits for it.
    std::optional<LongPressEvent> long_press_timer_fired(std::uint64_t touch_id);
    // The time left until the pending touch's long press, when a timer should run for it.
    std::optional<Duration> long_press_remaining(Instant now) const;
    std::optional<std::uint64_t> tracked_touch() const;

    bool fling_running() const { return momentum_.has_value(); }
    // One frame of a running fling.
    std::optional<ScrollWheelEvent> momentum_tick(Instant now);

    State const& state() const { return state_; }
    TouchGestureConfig const& config() const { return config_; }

private:
    struct FlingMomentum {
        Instant start;
        Duration duration;
        Point<Pixels> origin;
        Point<float> direction;
        float speed;
        float delivered;
        bool horizontal;
    };
    struct LastTap {
        Point<Pixels> position;
        std::uint64_t count = 0;
        std::optional<Instant> time;
    };

    RecognizedGestures started(TouchEvent const& event, Instant now);
    RecognizedGestures moved(TouchEvent const& event, Instant now);
    RecognizedGestures ended(TouchEvent const& event, Instant now);
    RecognizedGestures cancelled(TouchEvent const& event);

    State state_;
    TouchGestureConfig config_;
    std::optional<FlingMomentum> momentum_;
    LastTap last_tap_;
};

}  // namespace vorn::gestures
