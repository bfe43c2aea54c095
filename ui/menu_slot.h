#pragma once

// A popup is drawn by the view that opened it, its host, above everything else in the window and
// beside the trigger that opened it. `MenuSlot` is the host's field holding the open popup and,
// for a moment after it closes, the closing one; `MenuHost` (menu_host.h) gives the host the two
// operations that open a popup into it, defined in popup_opening.h, which only the files that
// open popups include; `place` puts a popup beside a trigger, deferred above other content.

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ui/menu_host.h"
#include "ui/motion/motion.h"
#include "vorn/base/focus.h"
#include "vorn/base/runtime.h"
#include "vorn/base/window_handle.h"
#include "vorn/element/view.h"
#include "vorn/elements/anchored.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace ui::menu_slot {

// Where a popup goes: beside a trigger's bounds (window coordinates), or at a point.
struct Placement {
    enum class Kind : std::uint8_t { BelowEnd, Below, Beside, Above, AboveNear, At };
    Kind kind = Kind::At;
    vorn::Bounds<vorn::Pixels> trigger;
    vorn::Point<vorn::Pixels> point;

    static Placement below_end(vorn::Bounds<vorn::Pixels> trigger) { return {Kind::BelowEnd, trigger, {}}; }
    static Placement below(vorn::Bounds<vorn::Pixels> trigger) { return {Kind::Below, trigger, {}}; }
    static Placement beside(vorn::Bounds<vorn::Pixels> trigger) { return {Kind::Beside, trigger, {}}; }
    static Placement above(vorn::Bounds<vorn::Pixels> trigger) { return {Kind::Above, trigger, {}}; }
    static Placement above_near(vorn::Bounds<vorn::Pixels> trigger) { return {Kind::AboveNear, trigger, {}}; }
    static Placement at(vorn::Point<vorn::Pixels> point) { return {Kind::At, {}, point}; }

    // The point the popup is placed at and which of its corners sits there.
    std::pair<vorn::Point<vorn::Pixels>, vorn::AnchorCorner> anchor() const;
};

// The element drawn deferred with `priority`, its corner on the placement's point and kept 8 px
// inside the window on every side.
vorn::AnyElement place(Placement const& placement, vorn::AnyElement element, std::size_t priority);

// Hosts draw their slot at this priority; the text inputs' slots above dialogs at the other.
inline constexpr std::size_t host_priority = 2;
inline constexpr std::size_t above_dialogs_priority = 5;
// A popup that closed because of a press outside it is not opened again for this long, so that
// the press on its trigger closes it instead of reopening it.
inline constexpr std::chrono::milliseconds reopen_refusal{400};
inline constexpr std::chrono::milliseconds closing_time{180};
inline constexpr motion::Timing opening_timing{{0.16f, 1.0f, 0.3f, 1.0f}, std::chrono::milliseconds(220)};
inline constexpr motion::Timing closing_timing{{0.7f, 0.0f, 0.84f, 0.0f}, closing_time};

template <typename T>
struct OpenMenu {
    T owner;
    // The pose it arrives from; none shows and hides it without motion.
    std::optional<motion::Pose> motion;
    vorn::AnyView view;
    std::uint64_t generation = 0;
    vorn::Subscription on_pressed_outside;
    vorn::Subscription on_dismiss;
    Placement placement;
    bool pressed_outside = false;
    // What had the focus when the popup opened (the button that opened it), and its window.
    std::optional<vorn::FocusHandle> returns_to;
    vorn::WindowId window;
};

struct ClosingMenu {
    vorn::AnyView view;
    motion::Pose motion;
    std::uint64_t generation = 0;
    Placement placement;
    // Removes it once its motion is over; dropping it cancels that.
    vorn::Task<void> task;
};

namespace detail {

template <typename E>
struct EntityOf;
template <typename V>
struct EntityOf<vorn::Entity<V>> {
    using type = V;
};

// The slot's elements: the leaving popup under a cover that takes the pointer, then the open one.
std::vector<vorn::AnyElement> render(ClosingMenu const* closing, vorn::AnyView const* open, std::optional<motion::Pose> motion,
                                     std::uint64_t open_generation, Placement const* open_placement, std::size_t priority,
                                     vorn::App& app);

}  // namespace detail

template <typename T>
struct MenuSlot {
    // Who last closed because of a press outside it, and when.
    std::optional<std::pair<T, vorn::Instant>> dismissed;
    // Counts openings; keys the motion of the popup opened then.
    std::uint64_t generation = 0;
    std::optional<OpenMenu<T>> open;
    std::optional<ClosingMenu> closing;

    // Drawn by the host as children of its root element.
    std::vector<vorn::AnyElement> render(std::size_t priority, vorn::Window&, vorn::App& app) const
    {
        return detail::render(closing ? &*closing : nullptr, open ? &open->view : nullptr, open ? open->motion : std::nullopt,
                              open ? open->generation : 0, open ? &open->placement : nullptr, priority, app);
    }
    // Only the open popup, without motion, above any dialog the host sits in.
    std::vector<vorn::AnyElement> render_above_dialogs(vorn::Window&, vorn::App& app) const
    {
        return detail::render(nullptr, open ? &open->view : nullptr, std::nullopt, 0, open ? &open->placement : nullptr,
                              above_dialogs_priority, app);
    }
};

}  // namespace ui::menu_slot
