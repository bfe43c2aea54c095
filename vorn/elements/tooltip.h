#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "vorn/base/callback.h"
#include "vorn/base/runtime.h"
#include "vorn/element/view.h"
#include "vorn/window/tooltip_request.h"

namespace vorn {

class App;
class Window;

// What `tooltip` gives an element: the builder of the tooltip's view and whether the pointer may
// move onto the tooltip without hiding it.
struct TooltipBuilder {
    std::shared_ptr<Callback<AnyView(Window&, App&)>> build;
    bool hoverable = false;
};

inline constexpr std::chrono::milliseconds default_tooltip_delay{500};
inline constexpr std::chrono::milliseconds hoverable_tooltip_hide_delay{500};

// Where an element's tooltip is in its life. Dropping a state with a task cancels the task.
struct ActiveTooltip {
    struct None {};
    struct WaitingToShow {
        Task<void> task;
    };
    struct Visible {
        AnyTooltip tooltip;
        bool hoverable = false;
    };
    struct WaitingToHide {
        AnyTooltip tooltip;
        Task<void> task;
    };
    std::variant<None, WaitingToShow, Visible, WaitingToHide> state;

    bool is_none() const { return std::holds_alternative<None>(state); }
    // Whether a tooltip is up (also while it waits to hide).
    bool is_shown() const
    {
        return std::holds_alternative<Visible>(state) || std::holds_alternative<WaitingToHide>(state);
    }
};

using ActiveTooltipCell = std::shared_ptr<ActiveTooltip>;

// What the element gives its tooltip: the builder (the view and whether it is hoverable, or none),
// whether the element is hovered now (for the input handlers), and whether the pointer is over it
// as prepaint sees it (for the check the window makes while it draws the tooltip).
struct TooltipCallbacks {
    std::shared_ptr<Callback<std::optional<std::pair<AnyView, bool>>(Window&, App&)>> build;
    std::shared_ptr<Callback<bool(Window&)>> is_hovered;
    std::shared_ptr<Callback<bool(Window&)>> is_hovered_in_prepaint;
};

// Registers the mouse-move, mouse-down, long-press and scroll-wheel handlers of an element's
// tooltip for the next frame.
void register_tooltip_mouse_handlers(ActiveTooltipCell const& active, std::optional<TooltipId> tooltip_id,
                                     TooltipCallbacks const& callbacks, std::shared_ptr<bool> const& long_press,
                                     std::chrono::milliseconds delay, Window& window);
// Shows the tooltip now; answers whether one is visible.
bool show_tooltip(ActiveTooltipCell const& active, TooltipCallbacks const& callbacks,
                  std::shared_ptr<bool> const& long_press, Window& window, App& app);
// Asks the window to draw the shown tooltip in the next frame; answers the request's id.
std::optional<TooltipId> set_tooltip_on_window(ActiveTooltipCell const& active, Window& window);
void clear_active_tooltip(ActiveTooltipCell const& active, Window& window);
void clear_active_tooltip_if_not_hoverable(ActiveTooltipCell const& active, Window& window);

}  // namespace vorn
