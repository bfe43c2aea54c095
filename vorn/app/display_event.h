/*
 * Value types that describe displays and what happened to them: DisplayState is the remembered
 * side of a comparison, and DisplayEvent carries the outcome as one of three alternatives.
 */
#pragma once

#include <optional>
#include <variant>

#include "vorn/base/display_id.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"

namespace vorn {

// The record of one display, kept to tell what changed.
struct DisplayState {
    Bounds<Pixels> bounds;
    std::optional<Duration> refresh_interval;
    // Compares both fields, so a display that gains or loses its refresh interval no longer equals
    // its record.
    friend bool operator==(DisplayState const&, DisplayState const&) = default;
};

namespace display_event {
struct Added {
    DisplayId id;
    friend bool operator==(Added const&, Added const&) = default;
};
struct Removed {
    DisplayId id;
    friend bool operator==(Removed const&, Removed const&) = default;
};
struct Changed {
    DisplayId id;
    bool bounds_changed = false;
    bool refresh_interval_changed = false;
    friend bool operator==(Changed const&, Changed const&) = default;
};
}  // namespace display_event
using DisplayEvent = std::variant<display_event::Added, display_event::Removed, display_event::Changed>;

}  // namespace vorn
