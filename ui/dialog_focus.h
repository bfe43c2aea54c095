#pragma once

// The keyboard focus of a modal dialog: it takes the focus when it opens (on the control its owner
// names, else on its first tab stop), keeps Tab and Shift-Tab inside itself, and gives the focus
// back to where it was when it closes, unless its owner put the focus somewhere else meanwhile.

#include <optional>

#include "vorn/base/focus.h"
#include "vorn/element/element_id.h"
#include "vorn/elements/div.h"

namespace ui::dialog {

// The dialog's scrim, holding the focus for it: what it remembers is kept under `id`.
vorn::Div hold_focus(vorn::Div scrim, vorn::ElementId const& id, std::optional<vorn::FocusHandle> const& first,
                     vorn::Window& window, vorn::App& app);

}  // namespace ui::dialog
