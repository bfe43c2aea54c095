// The conventions applied to pointer input before it reaches the framework.

#include "vorn_linux/window/mouse_routing.h"

#include <cmath>

namespace vorn_linux {

namespace {

// Rewrites the event in place and answers whether it did; presses and releases share the one rule.
template <typename Event>
bool make_control_click_right(Event& event)
{
    if (event.button != vorn::MouseButton::left() || !event.modifiers.control) {
        return false;
    }
    event.button = vorn::MouseButton::right();
    // However quickly control-clicks follow one another, each counts as a single right click.
    event.click_count = 1;
    event.modifiers.control = false;
    return true;
}

}  // namespace

std::optional<vorn::PlatformInput> MouseRouter::route(vorn::PlatformInput input)
{
    if (auto* changed = std::get_if<vorn::ModifiersChangedEvent>(&input)) {
        // Empty until the first change, which therefore passes whatever it holds.
        if (last_modifiers_ && last_modifiers_->modifiers == changed->modifiers &&
            last_modifiers_->capslock == changed->capslock) {
            return std::nullopt;
        }
        last_modifiers_ = *changed;
    } else if (auto* down = std::get_if<vorn::MouseDownEvent>(&input)) {
        // The condition itself rewrites the event, so it has to run before the first-mouse test
        // looks at the button.
        if (control_click_is_right_click_ && make_control_click_right(*down)) {
            // A control-click leaves a pending first mouse for the next plain click.
        } else if (down->button == vorn::MouseButton::left() && first_mouse_pending_) {
            down->first_mouse = true;
            first_mouse_pending_ = false;
        }
    } else if (auto* up = std::get_if<vorn::MouseUpEvent>(&input)) {
        if (control_click_is_right_click_) {
            make_control_click_right(*up);
        }
    }
    return input;
}

std::uint64_t ClickCounter::press(vorn::MouseButton button, vorn::Point<vorn::Pixels> position, vorn::Instant time)
{
    // The limit is inclusive: an offset of 3 by 4 is exactly 5 away, still near.
    bool const near = std::hypot((position.x - position_.x).value, (position.y - position_.y).value) <=
                      double_click_distance;
    bool const soon = time >= time_ && time - time_ <= double_click_time;
    // Measured from the previous press, not the first: presses 300 ms apart in one spot count 1,
    // 2, 3; a 401 ms gap restarts at 1.
    count_ = button_ == button && near && soon ? count_ + 1 : 1;
    button_ = button;
    position_ = position;
    time_ = time;
    return count_;
}

}  // namespace vorn_linux
