// Pointer input through XInput 2: buttons, motion, scrolling and pinches.

#include "vorn_linux/window/x11_pointer.h"

#include <cstdlib>

#include <xcb/xinput.h>

#include "util/log.h"

namespace vorn_linux {

// Selects XInput 2 pointer events and turns what they carry into framework buttons, wheel lines
// and pinch reports. Selection returns the extension's major opcode, by which its events can be
// recognised, or 0 when nothing was selected. The button functions keep no state; scrolling and
// pinches arrive as absolute values, so a remembered previous value is needed to get each step.
std::uint8_t select_pointer_events(xcb_connection_t* connection, xcb_window_t window)
{
    auto const* xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (!xinput || !xinput->present) {
        util::log::error("vorn_linux::window", "the X server has no XInput extension: windows get no mouse input");
        return 0;
    }
    // Asked as 2.4 for pinches; the server answers the older of its own version and that.
    auto* version = xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 4), nullptr);
    // A server answering 2.3 passes this test but not the next, so it gets buttons and motion
    // without pinches. A failed query leaves both false.
    bool const recent = version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 2));
    bool const gestures = version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 4));
    std::free(version);
    if (!recent) {
        util::log::error("vorn_linux::window", "the X server's XInput is older than 2.2: windows get no mouse input");
        return 0;
    }
    // The request expects the mask words straight after the header, so both sit in one struct and
    // the header's address is passed; the 1 in the header counts the 32-bit mask words.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE |
                    XCB_INPUT_XI_EVENT_MASK_MOTION | XCB_INPUT_XI_EVENT_MASK_ENTER | XCB_INPUT_XI_EVENT_MASK_LEAVE};
    if (gestures) {
        // The header names no mask bits for gestures: each event's bit is its number.
        selection.mask |= (1u << XCB_INPUT_GESTURE_PINCH_BEGIN) | (1u << XCB_INPUT_GESTURE_PINCH_UPDATE) |
                          (1u << XCB_INPUT_GESTURE_PINCH_END);
    }
    xcb_input_xi_select_events(connection, window, 1, &selection.head);
    return xinput->major_opcode;
}

// Raw events are delivered on root windows only, hence the root here.
void select_raw_pointer_events(xcb_connection_t* connection, xcb_window_t root, bool wanted)
{
    auto const* xinput = xcb_get_extension_data(connection, &xcb_input_id);
    if (!xinput || !xinput->present) {
        return;  // said once already, when the window asked for its own pointer events
    }
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                wanted ? XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                             XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE
                       : 0u};
    // A selection replaces this client's earlier one for the same window and devices, so an empty
    // mask turns the raw events off.
    xcb_input_xi_select_events(connection, root, 1, &selection.head);
}

// Buttons 4 to 7 are wheel steps and give nothing here; wheel_lines_from_button takes exactly
// those, so no number is both a button and a scroll.
std::optional<vorn::MouseButton> mouse_button_from_x(std::uint32_t button)
{
    switch (button) {
    case 1: return vorn::MouseButton::left();
    case 2: return vorn::MouseButton::middle();
    case 3: return vorn::MouseButton::right();
    case 8: return vorn::MouseButton::navigate(vorn::NavigationDirection::Back);
    case 9: return vorn::MouseButton::navigate(vorn::NavigationDirection::Forward);
    default: return std::nullopt;
    }
}

std::optional<vorn::Point<float>> wheel_lines_from_button(std::uint32_t button)
{
    switch (button) {
    case 4: return vorn::Point<float>{0.0f, 1.0f};
    case 5: return vorn::Point<float>{0.0f, -1.0f};
    case 6: return vorn::Point<float>{1.0f, 0.0f};
    case 7: return vorn::Point<float>{-1.0f, 0.0f};
    default: return std::nullopt;
    }
}

// Several buttons may be held while one is returned: left wins over middle, and middle over right.
// A state with the bits of buttons 1 and 3 set gives left.
std::optional<vorn::MouseButton> pressed_button_from_x(std::uint32_t state)
{
    if (state & XCB_BUTTON_MASK_1) {
        return vorn::MouseButton::left();
    }
    if (state & XCB_BUTTON_MASK_2) {
        return vorn::MouseButton::middle();
    }
    if (state & XCB_BUTTON_MASK_3) {
        return vorn::MouseButton::right();
    }
    return std::nullopt;
}

void ScrollValuators::set_axes(std::uint16_t device, std::vector<Axis> axes)
{
    if (axes.empty()) {
        devices_.erase(device);
        return;
    }
    // Replacing the whole record also drops the old positions, so the next value on each axis only
    // sets a baseline.
    devices_[device] = Device{std::move(axes), {}};
}

bool ScrollValuators::has_axes(std::uint16_t device) const { return devices_.contains(device); }

// Keeps the axes but forgets their positions. Needed when values may have moved unseen: otherwise
// the whole distance would come out as one jump.
void ScrollValuators::reset()
{
    for (auto& [id, device] : devices_) {
        device.last.clear();
    }
}

std::optional<vorn::Point<float>> ScrollValuators::scroll(std::uint16_t device,
                                                          std::map<std::uint16_t, double> const& values)
{
    auto found = devices_.find(device);
    if (found == devices_.end()) {
        return std::nullopt;
    }
    Device& d = found->second;
    vorn::Point<float> lines{};
    bool moved = false;
    for (Axis const& axis : d.axes) {
        // An event need not carry every axis; one left out keeps its last position.
        auto value = values.find(axis.number);
        if (value == values.end()) {
            continue;
        }
        auto last = d.last.find(axis.number);
        bool const started = last != d.last.end();
        double const previous = started ? last->second : value->second;
        // Stored before the checks below, so that a first value, which yields no movement, becomes
        // the baseline for the next.
        d.last[axis.number] = value->second;
        if (!started || value->second == previous || axis.increment == 0.0) {
            continue;
        }
        // With an increment of 15, going from 100 to 130 gives -2 lines, the same sign as wheel
        // button 5.
        float const delta = static_cast<float>(-(value->second - previous) / axis.increment);
        (axis.vertical ? lines.y : lines.x) += delta;
        moved = true;
    }
    return moved ? std::optional(lines) : std::nullopt;
}

std::optional<PinchReport> pinch_report(xcb_input_gesture_pinch_begin_event_t const& event, double& last_scale)
{
    // The wire format is 16.16 fixed point: 98304 becomes 1.5.
    auto const fixed = [](std::int32_t value) { return value / 65536.0; };
    double const scale = fixed(static_cast<std::int32_t>(event.scale));
    vorn::TouchPhase phase = vorn::TouchPhase::Moved;
    switch (event.event_type) {
    case XCB_INPUT_GESTURE_PINCH_BEGIN:
        phase = vorn::TouchPhase::Started;
        last_scale = 1.0;
        break;
    case XCB_INPUT_GESTURE_PINCH_UPDATE: break;
    case XCB_INPUT_GESTURE_PINCH_END:
        phase = vorn::TouchPhase::Ended;
        if (event.flags & XCB_INPUT_GESTURE_PINCH_EVENT_FLAGS_GESTURE_PINCH_CANCELLED) {
            last_scale = 1.0;
            return std::nullopt;
        }
        break;
    default: return std::nullopt;
    }
    // The scale is relative to the start of the pinch, so updates at 1.25 and then 1.5 each report
    // 0.25. The caller must pass the same last_scale for the whole gesture; its end puts it back
    // to 1.
    float const delta = static_cast<float>(scale - last_scale);
    last_scale = phase == vorn::TouchPhase::Ended ? 1.0 : scale;
    return PinchReport{fixed(event.event_x), fixed(event.event_y), delta, phase, event.mods.effective};
}

}  // namespace vorn_linux
