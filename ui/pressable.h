#pragma once

// What the kit's small buttons (icon, tool and window-chrome buttons) do once they are enabled:
// the pointer cursor, a fill under the pointer and another while pressed, and a click that
// belongs to the button alone.

#include <functional>
#include <optional>

#include "ui/press.h"
#include "vorn/elements/div.h"

namespace ui::press {

// `button` with those behaviours; a fill left out is not drawn. `also_on_hover` adds to the
// style under the pointer (a brighter text, shadows).
vorn::Div pressable(vorn::Div button, std::optional<vorn::Hsla> hover, std::optional<vorn::Hsla> pressed,
                    std::optional<ClickHandler> on_click,
                    std::function<void(vorn::StyleRefinement&)> const& also_on_hover = nullptr);

}  // namespace ui::press
