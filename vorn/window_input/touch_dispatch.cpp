// Dispatching touches and the gestures recognised from them.

#include "vorn/app/app.h"
#include "vorn/window_input/after_delay.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

using gestures::RecognizedTouchGesture;

// Feeds touches to the recognizer and dispatches the resulting gestures as mouse-style events to
// the window's listeners. A listener's prevent_default on the start of a drag or long press is
// reported back to the recognizer as a claim. Time drives the rest: a timer delivers the long
// press, and a callback on each frame carries a fling on until it stops.
void WindowInput::dispatch_touch(TouchEvent const& event, App& app)
{
    Instant const now = app.background_executor().now();
    auto const gestures = touch_.handle_touch(event, now);
    bool tapped = false;
    for (auto const& gesture : gestures) {
        dispatch_recognized_touch_gesture(gesture, app);
        tapped = tapped || gesture.kind == RecognizedTouchGesture::Kind::Tap;
    }
    // Asked after the dispatch, so a claim made by a listener already counts. A move that leaves
    // the long press pending keeps the running timer; only a touch-down starts one.
    if (!touch_.long_press_remaining(now)) {
        long_press_timer_.reset();
    } else if (event.phase == TouchPhase::Started) {
        schedule_long_press_timer(app);
    }
    if (tapped && base_->invalidator().is_dirty() && hooks_.draw) {
        hooks_.draw(app);  // the tap's effect shows at once
    }
    if (touch_.fling_running()) {
        schedule_touch_momentum_tick(app);
    }
}

void WindowInput::dispatch_recognized_touch_gesture(RecognizedTouchGesture const& gesture, App& app)
{
    switch (gesture.kind) {
    case RecognizedTouchGesture::Kind::Scroll:
        mouse_position_ = gesture.scroll.position;
        app.propagate();
        dispatch_mouse_event(EventRef(gesture.scroll), app);
        break;
    case RecognizedTouchGesture::Kind::Tap:
        mouse_position_ = gesture.tap_down.position;
        app.propagate();
        dispatch_mouse_event(EventRef(gesture.tap_down), app);
        // A listener that stopped the tap's down event must not keep the up event from the others.
        app.propagate();
        dispatch_mouse_event(EventRef(gesture.tap_up), app);
        break;
    case RecognizedTouchGesture::Kind::Drag:
        mouse_position_ = gesture.drag.origin;  // keep targeting the element where the drag began
        app.propagate();
        // Cleared so that only this event's listeners can claim the drag, not an earlier
        // gesture's.
        default_prevented_ = false;
        dispatch_mouse_event(EventRef(gesture.drag), app);
        if (gesture.drag.phase == TouchPhase::Started && default_prevented_) {
            touch_.claim_drag();
        }
        break;
    case RecognizedTouchGesture::Kind::LongPress:
        // The start targets the element first touched; later phases follow the finger.
        mouse_position_ =
            gesture.long_press.phase == TouchPhase::Started ? gesture.long_press.origin : gesture.long_press.position;
        app.propagate();
        default_prevented_ = false;
        dispatch_mouse_event(EventRef(gesture.long_press), app);
        if (gesture.long_press.phase == TouchPhase::Started && default_prevented_) {
            touch_.claim_long_press();
        }
        break;
    }
}

void WindowInput::schedule_long_press_timer(App& app)
{
    auto const remaining = touch_.long_press_remaining(app.background_executor().now());
    auto const touch_id = touch_.tracked_touch();
    if (!remaining || !touch_id) {
        return;
    }
    long_press_timer_.reset();
    long_press_timer_.emplace(after_delay(
        handle(), *remaining,
        [id = *touch_id](WindowInput& input, App& app) {
            if (input.long_press_timer_) {
                input.long_press_timer_->detach();  // this very task: let it finish
                input.long_press_timer_.reset();
            }
            if (auto event = input.touch_.long_press_timer_fired(id)) {
                input.dispatch_recognized_touch_gesture(RecognizedTouchGesture::of_long_press(*event), app);
            }
        },
        app));
}

void WindowInput::schedule_touch_momentum_tick(App&)
{
    on_next_frame([this](Window&, App& app) {
        if (auto event = touch_.momentum_tick(app.background_executor().now())) {
            dispatch_recognized_touch_gesture(RecognizedTouchGesture::of_scroll(*event), app);
        }
        // Checked after the dispatch, since a listener may have changed the fling. The tick that
        // ends it still delivers its event but schedules no further frame.
        if (touch_.fling_running()) {
            schedule_touch_momentum_tick(app);
        }
    });
    // The callback runs only with a frame, and a fling may have left nothing to redraw, so one is
    // requested.
    platform_window_->request_frame();
    base_->invalidator().wake_platform();
}

}  // namespace vorn
