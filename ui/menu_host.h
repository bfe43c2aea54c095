#pragma once

// `MenuHost` apart from the slot and the popups it opens (menu_slot.h), so that a host's header
// can derive from it without their headers; its members are defined in popup_opening.h, which the
// files that open popups include.

#include <functional>
#include <optional>

namespace vorn {
class App;
class Window;
template <typename T>
class Context;
}  // namespace vorn
namespace ui::context_menu {
class ContextMenu;
}  // namespace ui::context_menu
namespace ui::motion {
struct Pose;
}  // namespace ui::motion

namespace ui::menu_slot {

struct Placement;
template <typename T>
struct MenuSlot;

// The side of a view that opens popups into its slot. `Host` derives from it and provides
// `MenuSlot<T>& menu_slot()` and `vorn::FocusHandle menu_opener() const`, its own focus, where a
// menu's chosen actions go; and, if it wants, `menu_closed(T const&, Context<Host>&)`, called
// with the owner of each popup that closes, and `menu_opened(T const&, Context<Host>&)`, with the
// owner of each that opens (in the place of the open one, if any).
template <typename Host, typename T>
class MenuHost {
public:
    // Opens the popup entity `build(Window&, Context<Host>&)` makes. The popup has a
    // `focus_handle()` and emits `PressedOutside` and `DismissEvent`.
    template <typename Build>
    void open_popup(T owner, Placement placement, std::optional<motion::Pose> motion, Build&& build, vorn::Window& window,
                    vorn::Context<Host>& cx);

    // A context menu acting for the host's own focus, filled by `build` (a `context_menu::BuildFn`),
    // shown without motion.
    void open_menu(T owner, Placement placement,
                   std::function<context_menu::ContextMenu(context_menu::ContextMenu, vorn::Window&, vorn::App&)> build,
                   vorn::Window& window, vorn::Context<Host>& cx);

private:
    static void closed(Host& host, vorn::Context<Host>& cx);
};

}  // namespace ui::menu_slot
