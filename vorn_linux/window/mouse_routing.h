#pragma once

#include <cstdint>
#include <optional>

#include "vorn/base/runtime.h"
#include "vorn/input/events.h"

namespace vorn_linux {

// The conventions applied to pointer and modifier input before it reaches the framework:
// - the first left press in a window that was not active is marked first mouse, so a click that
//   only brings the window forward can be told apart;
// - a modifiers change equal to the last one is dropped (a held shift repeats its key presses);
// - where the desktop convention has it, control with the left button is a right click. Linux
//   binds control-click itself (secondary is control here), so its windows leave it off.
class MouseRouter {
public:
    explicit MouseRouter(bool control_click_is_right_click) : control_click_is_right_click_(control_click_is_right_click)
    {
    }

    // The press that comes next activates the window as well.
    void accept_first_mouse() { first_mouse_pending_ = true; }
    bool first_mouse_pending() const { return first_mouse_pending_; }
    // The input as the framework gets it, or none when it is dropped.
    std::optional<vorn::PlatformInput> route(vorn::PlatformInput input);

private:
    bool control_click_is_right_click_;
    bool first_mouse_pending_ = false;
    std::optional<vorn::ModifiersChangedEvent> last_modifiers_;
};

// Click counts, which X does not report: a press of the same button within the double-click time
// and distance of the last press counts one more; anything else starts again at one.
class ClickCounter {
public:
    static constexpr vorn::Duration double_click_time = std::chrono::milliseconds(400);
    static constexpr float double_click_distance = 5.0f;

    std::uint64_t press(vorn::MouseButton button, vorn::Point<vorn::Pixels> position, vorn::Instant time);
    // The count of the press a release ends.
    std::uint64_t count() const { return count_; }

private:
    std::optional<vorn::MouseButton> button_;
    vorn::Point<vorn::Pixels> position_{};
    vorn::Instant time_{};
    std::uint64_t count_ = 0;
};

}  // namespace vorn_linux
