#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include "vorn/input/events.h"

namespace vorn_linux {

// Asks for the window's pointer input through XInput 2 (buttons, motion with its scroll axes,
// entering and leaving, and trackpad pinches where the server has XInput 2.4). Answers the
// extension's opcode, 0 when the server has no XInput 2.2.
std::uint8_t select_pointer_events(xcb_connection_t* connection, xcb_window_t window);
// Asks for the raw pointer motion, presses and releases of the whole desktop, whichever
// application's window they go to (XInput 2 sends raw events only to the root), or, with `wanted`
// false, for none any more.
void select_raw_pointer_events(xcb_connection_t* connection, xcb_window_t root, bool wanted);

// X's pointer buttons: 1 left, 2 middle, 3 right, 8 back, 9 forward. The wheel (4 to 7) and
// buttons past 9 are not mouse buttons to the framework.
std::optional<vorn::MouseButton> mouse_button_from_x(std::uint32_t button);
// One line per wheel click of the buttons 4 (up), 5 (down), 6 (left) and 7 (right); positive y
// scrolls towards the top, as the framework's deltas do.
std::optional<vorn::Point<float>> wheel_lines_from_button(std::uint32_t button);
// The button held during a motion, the first of left, middle and right in the state.
std::optional<vorn::MouseButton> pressed_button_from_x(std::uint32_t state);

// The smooth-scrolling axes of XInput 2 devices. A device reports each scroll axis as an absolute
// valuator that grows as the content scrolls down or right; one wheel click moves it by the axis's
// increment. The scroll is the change since the device's last report, in (fractional) lines,
// turned to the framework's direction. After the pointer re-enters a window the first report only
// sets the starting point: the valuator may have moved while the pointer was elsewhere.
class ScrollValuators {
public:
    struct Axis {
        std::uint16_t number = 0;
        bool vertical = true;
        double increment = 1.0;
    };

    void set_axes(std::uint16_t device, std::vector<Axis> axes);
    bool has_axes(std::uint16_t device) const;
    // Forgets every starting point.
    void reset();
    // `values` maps the valuator numbers of one motion report to their values. None when the
    // report moved no scroll axis (or only set the starting point).
    std::optional<vorn::Point<float>> scroll(std::uint16_t device, std::map<std::uint16_t, double> const& values);

private:
    struct Device {
        std::vector<Axis> axes;
        std::map<std::uint16_t, double> last;
    };
    std::map<std::uint16_t, Device> devices_;
};

// One report of an XInput 2.4 trackpad pinch, in the window's physical pixels.
struct PinchReport {
    double x = 0;
    double y = 0;
    // The change of the fingers' spread since the last report: positive while they spread.
    float delta = 0;
    vorn::TouchPhase phase = vorn::TouchPhase::Moved;
    std::uint32_t modifiers = 0;
    friend bool operator==(PinchReport const&, PinchReport const&) = default;
};

// The server reports a pinch's scale since the gesture began (1 at its start); `last_scale` keeps
// the previous report's between calls. None for events that are not pinches and for a cancelled
// end, which must not zoom.
std::optional<PinchReport> pinch_report(xcb_input_gesture_pinch_begin_event_t const& event, double& last_scale);

}  // namespace vorn_linux
