// The look and click of the kit's small buttons.

#include "ui/pressable.h"

namespace ui::press {

// Layers optional behaviours onto a button taken by value: each fill and the click are added only
// when given, while the pointer cursor is set regardless, even without a click handler.
vorn::Div pressable(vorn::Div button, std::optional<vorn::Hsla> hover, std::optional<vorn::Hsla> pressed,
                    std::optional<ClickHandler> on_click, std::function<void(vorn::StyleRefinement&)> const& also_on_hover)
{
    button = std::move(button).cursor_pointer();
    if (hover) {
        button = std::move(button).hover([&](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(*hover);
            // Runs after the fill is set, so it can replace it; without `hover` it is not called.
            if (also_on_hover) {
                also_on_hover(s);
            }
            return s;
        });
    }
    if (pressed) {
        button = std::move(button).active([&](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(*pressed);
            return s;
        });
    }
    if (on_click) {
        button = clicks_alone(std::move(button), std::move(*on_click));
    }
    return button;
}

}  // namespace ui::press
