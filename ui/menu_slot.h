#pragma once

// A popup is drawn by the view that opened it, its host, above everything else in the window and
// beside the trigger that opened it. `MenuSlot` is the host's field holding the open popup and,
// for a moment after it closes, the closing one; `MenuHost` (menu_host.h) gives the host the two
// operations that open a popup into it; `place` puts a popup beside a trigger, deferred above
// other content.

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ui/context_menu.h"
#include "ui/menu_host.h"
#include "ui/motion/motion.h"
#include "ui/pressed_outside.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/element/view.h"
#include "vorn/elements/anchored.h"
#include "vorn/window/window.h"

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

// The members of `MenuHost` (menu_host.h), here with what they use.

template <typename Host, typename T>
template <typename Build>
void MenuHost<Host, T>::open_popup(T owner, Placement placement, std::optional<motion::Pose> motion, Build&& build,
                                   vorn::Window& window, vorn::Context<Host>& cx)
{
    MenuSlot<T>& slot = static_cast<Host&>(*this).menu_slot();
    vorn::Instant const now = cx->background_executor().now();
    if (auto dismissed = std::exchange(slot.dismissed, std::nullopt);
        dismissed && dismissed->first == owner && (now < dismissed->second || now - dismissed->second < reopen_refusal)) {
        return;
    }
    auto popup = build(window, cx);
    std::optional<vorn::FocusHandle> returns_to;
    if (vorn::WindowInput* input = window.input()) {
        returns_to = input->focused(cx);
        input->focus(cx.read_entity(popup).focus_handle(), cx);
    }
    using V = typename detail::EntityOf<decltype(popup)>::type;
    vorn::Subscription on_pressed_outside =
        cx.subscribe(popup, [](Host& host, vorn::Entity<V>, PressedOutside const&, vorn::Context<Host>&) {
            if (auto& open = host.menu_slot().open) {
                open->pressed_outside = true;
            }
        });
    vorn::Subscription on_dismiss = cx.subscribe(popup, [](Host& host, vorn::Entity<V>, vorn::DismissEvent const&,
                                                           vorn::Context<Host>& cx) { closed(host, cx); });
    slot.generation += 1;
    slot.open = OpenMenu<T>{std::move(owner),       motion,         vorn::AnyView(popup),
                            slot.generation,        std::move(on_pressed_outside), std::move(on_dismiss),
                            placement,              false,          std::move(returns_to),
                            window.handle().window_id()};
    cx.notify();
}

template <typename Host, typename T>
void MenuHost<Host, T>::open_menu(T owner, Placement placement, context_menu::BuildFn build, vorn::Window& window,
                                  vorn::Context<Host>& cx)
{
    // The chosen row's action goes from the control that opened the menu when it lies inside the
    // host: it still reaches the host's handlers, and what the choice opens (a dialog) finds the
    // focus on that control, to give it back there.
    vorn::FocusHandle opener = static_cast<Host&>(*this).menu_opener();
    std::optional<vorn::FocusHandle> returns_to;
    if (vorn::WindowInput* input = window.input()) {
        returns_to = input->focused(cx);
        if (returns_to && input->contains_focused(opener.id(), cx)) {
            opener = *returns_to;
        }
    }
    MenuSlot<T>& slot = static_cast<Host&>(*this).menu_slot();
    std::uint64_t const opened_before = slot.generation;
    open_popup(std::move(owner), placement, std::nullopt,
               [&](vorn::Window& window, vorn::Context<Host>& cx) {
                   auto menu = context_menu::ContextMenu::make(opener, window, cx, build);
                   if (returns_to) {
                       menu.update(cx, [&](context_menu::ContextMenu& m, vorn::Context<context_menu::ContextMenu>&) {
                           m.return_focus_to(*returns_to);
                       });
                   }
                   return menu;
               },
               window, cx);
    // The menu gives the focus back itself, before its chosen action runs; the host's return after
    // the close would come after that action (a choice in a submenu closes its parents later) and
    // take back a focus the action had moved.
    if (slot.generation != opened_before && slot.open) {
        slot.open->returns_to.reset();
    }
}

template <typename Host, typename T>
void MenuHost<Host, T>::closed(Host& host, vorn::Context<Host>& cx)
{
    MenuSlot<T>& slot = host.menu_slot();
    std::optional<OpenMenu<T>> open = std::exchange(slot.open, std::nullopt);
    if (!open) {
        cx.notify();
        return;
    }
    if (open->pressed_outside) {
        slot.dismissed = std::pair(open->owner, cx->background_executor().now());
    }
    slot.closing.reset();
    if (open->motion && !cx->reduced_motion) {
        vorn::Task<void> task = cx.spawn([](vorn::WeakEntity<Host> self, vorn::AsyncApp cx) -> vorn::Task<void> {
            co_await cx.background_executor().timer(closing_time);
            auto alive = self.update(cx, [](Host& host, vorn::Context<Host>& cx) {
                host.menu_slot().closing.reset();
                cx.notify();
            });
            if (!alive) {
                util::log::debug("ui::menu_slot", "a view closed while its menu closed");
            }
        });
        slot.closing = ClosingMenu{std::move(open->view), *open->motion, open->generation, open->placement, std::move(task)};
    }
    // The focus goes back to what had it when the popup opened (its button), once the popup has
    // handed what was chosen to the host's own focus: a reader is back where the writer was, not
    // on the host as a whole. A focus put elsewhere meanwhile (a dialog the choice opened) stays.
    if (open->returns_to) {
        cx->defer([window = open->window, returns_to = std::move(*open->returns_to),
                   host_focus = host.menu_opener().id()](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(window, [&](vorn::Window& w, vorn::App& app) {
                vorn::WindowInput* input = w.input();
                if (input && (!input->focused(app) || input->focus() == host_focus)) {
                    input->focus(returns_to, app);
                }
            });
        });
    }
    // A host that marks something while its popup is open (a pressed button) hears of every
    // close, whatever closed it.
    if constexpr (requires { host.menu_closed(open->owner, cx); }) {
        host.menu_closed(open->owner, cx);
    }
    cx.notify();
}

}  // namespace ui::menu_slot
