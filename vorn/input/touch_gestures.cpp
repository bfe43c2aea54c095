// Recognising taps, drags, long presses and pinches from touches.

#include "vorn/input/touch_gestures.h"

#include <cmath>
#include <utility>

namespace vorn::gestures {

namespace {

// Follows one touch at a time through state_: idle, then Pending, then possibly Scrolling,
// Dragging or LongPressing, and back to idle when the touch ends or is cancelled. handle_touch
// returns the gestures to dispatch, and the caller answers a drag or long-press offer with the
// matching claim call while the touch is still Pending. A fast release leaves momentum_, which
// outlives the touch; momentum_tick plays it out frame by frame unless a new touch catches it.
// Times are passed in, so callers must use one clock throughout.
constexpr float max_fling_speed = 8000.0f;

// Keeps the signed component on the locked axis and zeroes the other, so scroll deltas cannot
// drift sideways.
Point<Pixels> along(Point<Pixels> movement, bool horizontal)
{
    return horizontal ? Point<Pixels>{movement.x, Pixels(0)} : Point<Pixels>{Pixels(0), movement.y};
}

// Only the sign matters to the callers: negative means the two movements point opposite ways, and
// a zero movement gives 0, which they accept.
float dot(Point<Pixels> a, Point<Pixels> b) { return a.x.value * b.x.value + a.y.value * b.y.value; }

float length(Point<Pixels> p) { return std::hypot(p.x.value, p.y.value); }

ScrollWheelEvent scroll_event(Point<Pixels> delta, Point<Pixels> position, TouchPhase phase)
{
    return ScrollWheelEvent{position, ScrollDelta::in_pixels(delta), {}, phase};
}

// The touch id of a tracked state.
template <typename S>
std::uint64_t touch_of(S const& state)
{
    return state.touch_id;
}

}  // namespace

// The visitor reads touch_id from whichever state is active, so a new state in the variant needs
// that field to compile.
std::optional<std::uint64_t> TouchGestureRecognizer::tracked_touch() const
{
    return std::visit(
        [](auto const& s) -> std::optional<std::uint64_t> {
            if constexpr (std::is_same_v<std::decay_t<decltype(s)>, std::monostate>) {
                return std::nullopt;
            } else {
                return touch_of(s);
            }
        },
        state_);
}

RecognizedGestures TouchGestureRecognizer::handle_touch(TouchEvent const& event, Instant now)
{
    // A starting touch is not tracked yet, so it must be handled before the id check below, which
    // would drop it.
    if (event.phase == TouchPhase::Started) {
        return started(event, now);
    }
    if (tracked_touch() != event.touch_id) {
        return {};  // another finger, or none tracked
    }
    switch (event.phase) {
    case TouchPhase::Moved: return moved(event, now);
    case TouchPhase::Ended: return ended(event, now);
    default: return cancelled(event);
    }
}

RecognizedGestures TouchGestureRecognizer::started(TouchEvent const& event, Instant now)
{
    RecognizedGestures gestures;
    if (!std::holds_alternative<std::monostate>(state_)) {
        return gestures;  // one finger at a time
    }
    // The touch-down is the first sample, so even a short flick has two points to measure speed
    // from.
    VelocityTracker samples;
    samples.push(now, event.position);
    if (momentum_) {
        // A touch during a fling catches it and scrolls on along the same axis.
        gestures.push_back(RecognizedTouchGesture::of_scroll(scroll_event({}, momentum_->origin, TouchPhase::Ended)));
        // The old scroll is closed at the fling's origin before a new one opens under the finger,
        // so the two stay separate and paired.
        gestures.push_back(RecognizedTouchGesture::of_scroll(scroll_event({}, event.position, TouchPhase::Started)));
        // Goes straight to Scrolling, past the slop and the drag offer. Lifting the finger at once
        // therefore ends a scroll and does not count as a tap.
        state_ = Scrolling{std::move(samples), event.touch_id, event.position, event.position, event.position, {},
                           momentum_->horizontal};
        momentum_.reset();
        return gestures;
    }
    // The last flag records that a drag is offered, which claim_drag checks; the offer itself is
    // the Started event pushed below.
    state_ = Pending{std::move(samples), event.touch_id, event.position, event.position, event.position, {},
                     now + config_.long_press_delay, false, true};
    gestures.push_back(
        RecognizedTouchGesture::of_drag(TouchDragEvent{event.position, event.position, TouchPhase::Started}));
    return gestures;
}

RecognizedGestures TouchGestureRecognizer::moved(TouchEvent const& event, Instant now)
{
    RecognizedGestures gestures;
    Point<Pixels> const position = event.position;
    if (auto* pending = std::get_if<Pending>(&state_)) {
        pending->samples.push(now, position);
        pending->last_position = position;
        Point<Pixels> const movement = position - pending->origin;
        // Movement of exactly touch_slop still counts as resting, with the default 8 px as well as
        // any other value.
        if (!(length(movement) > config_.touch_slop)) {
            return gestures;
        }
        // A tie goes to the vertical axis: a movement of (9, 9) scrolls by (0, 9).
        bool const horizontal = std::fabs(movement.x.value) > std::fabs(movement.y.value);
        Point<Pixels> const direction = along(movement, horizontal);
        Point<Pixels> scroll_point = event.scroll_position.value_or(position);
        // Measured from the touch-down, so the slop distance is part of the first scroll and not
        // lost: a move of (3, 10) without a scroll position gives (0, 10).
        Point<Pixels> delta = along(scroll_point - pending->origin, horizontal);
        // A scroll position lying behind the finger's direction would start the scroll backwards,
        // so the finger's own movement is used in its place.
        if (dot(delta, direction) < 0) {
            scroll_point = position;
            delta = direction;
        }
        // Copied out because assigning state_ destroys the Pending that the pointer refers to, and
        // the event below still needs the origin.
        Point<Pixels> const origin = pending->origin;
        state_ = Scrolling{std::move(pending->samples), pending->touch_id, origin, position, scroll_point, direction,
                           horizontal};
        gestures.push_back(RecognizedTouchGesture::of_scroll(scroll_event(delta, origin, TouchPhase::Started)));
    } else if (auto* scrolling = std::get_if<Scrolling>(&state_)) {
        Point<Pixels> const finger = along(position - scrolling->last_position, scrolling->horizontal);
        // A move with no part along the axis keeps the old direction, so sideways jitter does not
        // erase it.
        if (!finger.x.is_zero() || !finger.y.is_zero()) {
            scrolling->direction = finger;
        }
        scrolling->samples.push(now, position);
        scrolling->last_position = position;
        Point<Pixels> const candidate = event.scroll_position.value_or(position);
        // scroll_point is the position already scrolled to, and a delta must not run against the
        // finger. Say it stands at 100 while the finger goes from 90 to 95 and the scroll position
        // is 98: -2 is refused, the finger's own -5 is refused too, and the delta becomes zero.
        // The point stays at 100, so a later move to 103 yields 3 and nothing is counted twice.
        Point<Pixels> delta = along(candidate - scrolling->scroll_point, scrolling->horizontal);
        if (dot(delta, scrolling->direction) >= 0) {
            scrolling->scroll_point = candidate;
        } else {
            delta = along(position - scrolling->scroll_point, scrolling->horizontal);
            if (dot(delta, scrolling->direction) >= 0) {
                scrolling->scroll_point = position;
            } else {
                delta = {};
            }
        }
        gestures.push_back(
            RecognizedTouchGesture::of_scroll(scroll_event(delta, scrolling->origin, TouchPhase::Moved)));
    } else if (auto* dragging = std::get_if<Dragging>(&state_)) {
        gestures.push_back(
            RecognizedTouchGesture::of_drag(TouchDragEvent{dragging->origin, position, TouchPhase::Moved}));
        dragging->last_position = position;
    } else if (auto* pressing = std::get_if<LongPressing>(&state_)) {
        // std::get_if looks for the exact alternative, so a Dragging state does not land here
        // although it derives from LongPressing.
        gestures.push_back(
            RecognizedTouchGesture::of_long_press(LongPressEvent{pressing->origin, position, TouchPhase::Moved}));
        pressing->last_position = position;
    }
    return gestures;
}

RecognizedGestures TouchGestureRecognizer::ended(TouchEvent const& event, Instant now)
{
    RecognizedGestures gestures;
    Point<Pixels> const position = event.position;
    // Takes the state out and leaves the recognizer idle before anything else, so the next touch
    // can start whichever branch runs; the pointers below refer to this local copy.
    State state = std::exchange(state_, std::monostate{});
    if (std::holds_alternative<Pending>(state)) {
        // Time and distance are measured from the previous tap, not the first, and both limits are
        // inclusive. With the default 400 ms, taps in one spot at 0, 300 and 600 ms count 1, 2 and
        // 3. A press whose drag or long-press offer went unclaimed is still Pending and ends as a
        // tap too.
        bool const continues = last_tap_.time && now - *last_tap_.time <= config_.multi_tap_interval &&
                               length(position - last_tap_.position) <= config_.multi_tap_slop;
        std::uint64_t const count = continues ? last_tap_.count + 1 : 1;
        last_tap_ = LastTap{position, count, now};
        gestures.push_back(RecognizedTouchGesture::of_tap(MouseDownEvent{MouseButton::left(), position, {}, count, false},
                                                          MouseUpEvent{MouseButton::left(), position, {}, count}));
    } else if (auto* scrolling = std::get_if<Scrolling>(&state)) {
        Point<Pixels> velocity;
        // The release itself is not pushed as a sample, so this is the age of the last move. A
        // finger that rested for more than 40 ms before lifting leaves the velocity at zero.
        if (auto newest = scrolling->samples.newest_time(); newest && now - *newest <= std::chrono::milliseconds(40)) {
            velocity = along(scrolling->samples.velocity(), scrolling->horizontal);
        }
        // The part between the last delivered scroll point and the release; it normally goes out
        // with the Ended event.
        Point<Pixels> undelivered = along(position - scrolling->scroll_point, scrolling->horizontal);
        float const speed = length(velocity);
        // With a positive minimum this also keeps the divisions by speed below away from zero.
        if (speed >= config_.min_fling_speed) {
            float const clamped = std::min(speed, max_fling_speed);
            Duration const duration = config_.physics.fling_duration(clamped);
            float const total = config_.physics.total_distance(clamped);
            if (duration != Duration::zero()) {
                // Divided by the unclamped speed to get a unit vector: a velocity of (0, -10000)
                // gives direction (0, -1) while the fling runs at 8000.
                Point<float> const direction{velocity.x.value / speed, velocity.y.value / speed};
                momentum_ = FlingMomentum{now, duration, scrolling->origin, direction, clamped, 0.0f, scrolling->horizontal};
                // Negative when the content is ahead of the finger in the fling's direction. With
                // 6 px to take back and a total of 200, delivered starts at 6 and the correction
                // is dropped: the fling's first 6 px move nothing, instead of a jump back followed
                // by a jump forward. If the correction is as large as the total, it is sent as
                // usual.
                float const against = undelivered.x.value * direction.x + undelivered.y.value * direction.y;
                if (against < 0 && length(undelivered) < total) {
                    // The fling first makes up for the part the finger took back.
                    momentum_->delivered = length(undelivered);
                    undelivered = {};
                }
            }
        }
        gestures.push_back(
            RecognizedTouchGesture::of_scroll(scroll_event(undelivered, scrolling->origin, TouchPhase::Ended)));
    } else if (auto* dragging = std::get_if<Dragging>(&state)) {
        gestures.push_back(
            RecognizedTouchGesture::of_drag(TouchDragEvent{dragging->origin, position, TouchPhase::Ended}));
    } else if (auto* pressing = std::get_if<LongPressing>(&state)) {
        gestures.push_back(
            RecognizedTouchGesture::of_long_press(LongPressEvent{pressing->origin, position, TouchPhase::Ended}));
    }
    return gestures;
}

RecognizedGestures TouchGestureRecognizer::cancelled(TouchEvent const& event)
{
    RecognizedGestures gestures;
    // A cancelled Pending touch yields nothing and leaves last_tap_ alone, and no branch here
    // starts a fling.
    State state = std::exchange(state_, std::monostate{});
    if (auto* scrolling = std::get_if<Scrolling>(&state)) {
        gestures.push_back(
            RecognizedTouchGesture::of_scroll(scroll_event({}, scrolling->origin, TouchPhase::Cancelled)));
    } else if (auto* dragging = std::get_if<Dragging>(&state)) {
        gestures.push_back(
            RecognizedTouchGesture::of_drag(TouchDragEvent{dragging->origin, event.position, TouchPhase::Cancelled}));
    } else if (auto* pressing = std::get_if<LongPressing>(&state)) {
        gestures.push_back(RecognizedTouchGesture::of_long_press(
            LongPressEvent{pressing->origin, event.position, TouchPhase::Cancelled}));
    }
    return gestures;
}

// Works while the touch is Pending; once it has passed the slop and become a scroll, a late claim
// changes nothing.
void TouchGestureRecognizer::claim_drag()
{
    if (auto* pending = std::get_if<Pending>(&state_); pending && pending->drag_offered) {
        Dragging dragging;
        dragging.samples = std::move(pending->samples);
        dragging.touch_id = pending->touch_id;
        dragging.origin = pending->origin;
        dragging.last_position = pending->last_position;
        // Replaces the Pending the pointer refers to, so its fields must have been copied by now.
        state_ = std::move(dragging);
    }
}

void TouchGestureRecognizer::claim_long_press()
{
    // Needs the flag set by long_press_timer_fired, so a claim made before the timer has no
    // effect.
    if (auto* pending = std::get_if<Pending>(&state_); pending && pending->long_press_fired) {
        state_ = LongPressing{std::move(pending->samples), pending->touch_id, pending->origin, pending->last_position};
    }
}

std::optional<LongPressEvent> TouchGestureRecognizer::long_press_timer_fired(std::uint64_t touch_id)
{
    auto* pending = std::get_if<Pending>(&state_);
    // The id check discards a timer left over from an earlier touch, and the flag keeps one touch
    // from firing twice.
    if (pending == nullptr || pending->touch_id != touch_id || pending->long_press_fired) {
        return std::nullopt;
    }
    // The state stays Pending, so an unclaimed long press can still turn into a scroll or a tap.
    pending->long_press_fired = true;
    return LongPressEvent{pending->origin, pending->last_position, TouchPhase::Started};
}

std::optional<Duration> TouchGestureRecognizer::long_press_remaining(Instant now) const
{
    auto const* pending = std::get_if<Pending>(&state_);
    if (pending == nullptr || pending->long_press_fired) {
        return std::nullopt;
    }
    // An overdue press gives zero and not a negative time: with a 500 ms delay, asking after 200
    // ms gives 300 ms and after 600 ms gives zero.
    return std::max(pending->long_press_deadline - now, Duration::zero());
}

std::optional<ScrollWheelEvent> TouchGestureRecognizer::momentum_tick(Instant now)
{
    if (!momentum_) {
        return std::nullopt;
    }
    FlingMomentum& fling = *momentum_;
    // A time before the fling's start counts as its start.
    Duration const elapsed = std::max(now - fling.start, Duration::zero());
    float const travelled = config_.physics.fling_distance(elapsed, fling.speed);
    // Sends the difference from the distance already delivered, so the sum does not depend on the
    // frame rate. With delivered starting at 6, a travelled distance of 4 gives a step of 0 and 16
    // gives 10.
    float const step = std::max(travelled - fling.delivered, 0.0f);
    fling.delivered = std::max(fling.delivered, travelled);
    bool const done = elapsed >= fling.duration;
    Point<Pixels> const delta{Pixels(fling.direction.x * step), Pixels(fling.direction.y * step)};
    // Built before the reset below, because fling refers into momentum_. The closing Ended event
    // still carries the last step.
    ScrollWheelEvent const event = scroll_event(delta, fling.origin, done ? TouchPhase::Ended : TouchPhase::Moved);
    if (done) {
        momentum_.reset();
    }
    return event;
}

}  // namespace vorn::gestures
