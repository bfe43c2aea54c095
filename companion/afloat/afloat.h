#pragma once

// The companion afloat: when the writer leaves Orlith (another application takes the keyboard, or
// the main window is covered or minimised) and "Stay on top" is on, the figure moves into a
// see-through window of its own over the whole work area, above the other applications, and takes
// the pointer only where it draws the figure, its caption and its menu. When the writer comes
// back to the main window it lands there, where it floated.

#include <string_view>
#include <vector>

#include "ui/menu_host.h"
#include "ui/menu_slot.h"
#include "vorn/app/app.h"
#include "vorn/base/window_handle.h"
#include "vorn/elements/div.h"
#include "vorn/geometry/geometry.h"
#include "vorn/input/action.h"
#include "companion/afloat/floating.h"

namespace workspace::vael {
class Vael;
}  // namespace workspace::vael

namespace workspace::vael::afloat {

inline constexpr std::string_view target = "workspace::vael::afloat";

struct OpenOrlith : vorn::TypedAction<OpenOrlith> {
    static constexpr std::string_view action_name = "vael::OpenOrlith";
    static constexpr bool json_buildable = false;
};

// The floating window's menu, the only kind its slot holds.
struct VaelMenu {
    friend bool operator==(VaelMenu const&, VaelMenu const&) = default;
};

// Where the figure perches in a floating window of `viewport` at `origin`, floated from
// `screen_point`: its box (24 px right of and 25 px below the anchor) stays inside the window.
vorn::Point<vorn::Pixels> perch_for(vorn::Point<vorn::Pixels> screen_point, vorn::Point<vorn::Pixels> origin,
                                    vorn::Size<vorn::Pixels> viewport);

// The floating window's root: the companion's view, its Escape and actions, and its menu.
class Overlay : public ui::menu_slot::MenuHost<Overlay, VaelMenu> {
public:
    Overlay(vorn::WeakEntity<Vael> companion, vorn::Context<Overlay>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Overlay>& cx);
    // The companion menu beside the figure's hit area, unless the press on the figure just closed it.
    void open_vael_menu(bool stays_on_top, vorn::Bounds<vorn::Pixels> figure, vorn::Window& window, vorn::Context<Overlay>& cx);
    // Brings Orlith and its main window to the front; the companion then comes back by itself.
    void open_orlith(vorn::Window& window, vorn::Context<Overlay>& cx);

    ui::menu_slot::MenuSlot<VaelMenu>& menu_slot() { return menu_; }
    vorn::FocusHandle menu_opener() const { return focus_handle_; }
    bool menu_is_open() const { return menu_.open.has_value(); }

private:
    vorn::WeakEntity<Vael> companion_;
    vorn::FocusHandle focus_handle_;
    ui::menu_slot::MenuSlot<VaelMenu> menu_;
};

// Brings Orlith in front of the other applications and `home`, its main window, in front of its
// own: the writer turns back to Orlith from the floating companion.
void bring_forward(vorn::Window& home, vorn::App& app);

// Registers what makes the companion follow the writer across windows: the main window's
// activation and visibility and the application's active state. The companion keeps them.
std::vector<vorn::Subscription> follow_the_writer(vorn::Window& window, vorn::Context<Vael>& cx);

}  // namespace workspace::vael::afloat
