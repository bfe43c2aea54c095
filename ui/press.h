#pragma once

// A click on one of the kit's buttons belongs to that button alone: rows, cards and other
// clickable containers around it must not also run their own click handlers.

#include <functional>
#include <utility>

#include "vorn/app/app.h"
#include "vorn/elements/div_interactivity.h"

namespace ui::press {

using ClickHandler = std::function<void(vorn::ClickEvent const&, vorn::Window&, vorn::App&)>;

// `element` with a click listener that stops the click from propagating, then runs `handler`.
template <typename E>
E clicks_alone(E element, ClickHandler handler)
{
    return std::move(element).on_click([handler = std::move(handler)](vorn::ClickEvent const& event, vorn::Window& window, vorn::App& app) {
        app.stop_propagation();
        handler(event, window, app);
    });
}

}  // namespace ui::press
