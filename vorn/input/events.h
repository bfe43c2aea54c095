#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"
#include "vorn/input/dispatch_phase.h"
#include "vorn/input/external_paths.h"
#include "vorn/input/keystroke.h"

namespace vorn {

enum class NavigationDirection : std::uint8_t { Back, Forward };

// A mouse button; `Navigate` is the back or forward button.
struct MouseButton {
    enum class Kind : std::uint8_t { Left, Right, Middle, Navigate };
    Kind kind = Kind::Left;
    NavigationDirection direction = NavigationDirection::Back;

    static constexpr MouseButton left() { return {Kind::Left}; }
    static constexpr MouseButton right() { return {Kind::Right}; }
    static constexpr MouseButton middle() { return {Kind::Middle}; }
    static constexpr MouseButton navigate(NavigationDirection d) { return {Kind::Navigate, d}; }
    friend constexpr bool operator==(MouseButton a, MouseButton b)
    {
        return a.kind == b.kind && (a.kind != Kind::Navigate || a.direction == b.direction);
    }
};

enum class TouchPhase : std::uint8_t { Started, Moved, Ended, Cancelled };
enum class PressureStage : std::uint8_t { Zero, Normal, Force };
// What kind of input came last; keyboard navigation hides hover effects.
enum class InputModality : std::uint8_t { Mouse, Keyboard, Touch };

// A wheel or trackpad movement: exact pixels from precise devices, else lines.
struct ScrollDelta {
    enum class Unit : std::uint8_t { Pixels, Lines };
    Unit unit = Unit::Pixels;
    Point<Pixels> pixels;
    Point<float> lines;

    static ScrollDelta in_pixels(Point<Pixels> delta) { return {Unit::Pixels, delta, {}}; }
    static ScrollDelta in_lines(Point<float> delta) { return {Unit::Lines, {}, delta}; }
    // The delta in pixels, lines counted at `line_height`.
    Point<Pixels> to_pixels(Pixels line_height) const
    {
        return unit == Unit::Pixels ? pixels : Point<Pixels>{line_height * lines.x, line_height * lines.y};
    }
    friend bool operator==(ScrollDelta const&, ScrollDelta const&) = default;
};

struct MouseDownEvent {
    MouseButton button;
    Point<Pixels> position;
    Modifiers modifiers;
    std::uint64_t click_count = 1;
    bool first_mouse = false;
};
struct MouseUpEvent {
    MouseButton button;
    Point<Pixels> position;
    Modifiers modifiers;
    std::uint64_t click_count = 1;
};
struct MouseMoveEvent {
    Point<Pixels> position;
    std::optional<MouseButton> pressed_button;
    Modifiers modifiers;
};
// The pointer left the window.
struct MouseExitEvent {
    Point<Pixels> position;
    std::optional<MouseButton> pressed_button;
    Modifiers modifiers;
};
struct ScrollWheelEvent {
    Point<Pixels> position;
    ScrollDelta delta;
    Modifiers modifiers;
    TouchPhase touch_phase = TouchPhase::Moved;
};
// Trackpad magnification.
struct PinchEvent {
    Point<Pixels> position;
    float delta = 0;
    Modifiers modifiers;
    TouchPhase phase = TouchPhase::Moved;
};
struct MousePressureEvent {
    Point<Pixels> position;
    float pressure = 0;
    PressureStage stage = PressureStage::Zero;
    Modifiers modifiers;
};
struct ModifiersChangedEvent {
    Modifiers modifiers;
    bool capslock = false;
};
struct KeyDownEvent {
    Keystroke keystroke;
    bool is_held = false;
    // Offer the keystroke to the focused text input first.
    bool prefers_text_input = false;
};
struct KeyUpEvent {
    Keystroke keystroke;
};
// A touch held long enough, or a touch dragging an element that claimed it.
struct LongPressEvent {
    Point<Pixels> origin;
    Point<Pixels> position;
    TouchPhase phase = TouchPhase::Started;
};
struct TouchDragEvent {
    Point<Pixels> origin;
    Point<Pixels> position;
    TouchPhase phase = TouchPhase::Started;
};
// One raw touch point; `scroll_position`, when present, is the point scrolling follows.
struct TouchEvent {
    std::uint64_t touch_id = 0;
    Point<Pixels> position;
    std::optional<Point<Pixels>> scroll_position;
    TouchPhase phase = TouchPhase::Started;
};

// What the platform reports about files dragged over a window.
struct FileDropEvent {
    enum class Kind : std::uint8_t { Entered, Updated, Dropped, Exited, SessionEnded };
    Kind kind = Kind::Entered;
    Point<Pixels> position;
    ExternalPaths paths;  // of Entered

    static FileDropEvent entered(Point<Pixels> position, ExternalPaths paths)
    {
        return {Kind::Entered, position, std::move(paths)};
    }
    static FileDropEvent updated(Point<Pixels> position) { return {Kind::Updated, position, {}}; }
    static FileDropEvent dropped(Point<Pixels> position) { return {Kind::Dropped, position, {}}; }
    static FileDropEvent exited() { return {Kind::Exited, {}, {}}; }
    static FileDropEvent session_ended() { return {Kind::SessionEnded, {}, {}}; }
};

// One piece of input reaching a window, from the platform or synthesized.
using PlatformInput =
    std::variant<KeyDownEvent, KeyUpEvent, ModifiersChangedEvent, MouseDownEvent, MouseUpEvent, MousePressureEvent,
                 MouseMoveEvent, MouseExitEvent, ScrollWheelEvent, PinchEvent, LongPressEvent, TouchDragEvent,
                 FileDropEvent, TouchEvent>;

// The window's answer to the platform for each event.
struct DispatchEventResult {
    bool propagate = true;  // no listener stopped propagation
    bool default_prevented = false;
    friend bool operator==(DispatchEventResult, DispatchEventResult) = default;
};

// An event passed to listeners untyped, with its type identity; a listener compares the identity
// before it reads the record.
class EventRef {
public:
    template <typename E>
    explicit EventRef(E const& event) : event_(&event), type_(TypeId::of<E>())
    {
    }
    EventRef(void const* event, TypeId type) : event_(event), type_(type) {}

    TypeId type() const { return type_; }
    template <typename E>
    E const* as() const
    {
        return type_ == TypeId::of<E>() ? static_cast<E const*>(event_) : nullptr;
    }

private:
    void const* event_;
    TypeId type_;
};

}  // namespace vorn
