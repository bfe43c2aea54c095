#include "ui/init.h"

#include <vector>

#include "ui/focus.h"
#include "ui/text_editing.h"
#include "vorn/app/app.h"
#include "vorn/input/action_registry.h"
#include "vorn/input/keymap.h"

namespace ui {

void register_actions()
{
    vorn::register_actions<FocusNext, FocusPrevious>();
    text_editing::register_actions();
}

void init(vorn::App& app)
{
    // Tab and Shift-Tab bind with no context, so that they apply wherever focus is; a view that
    // handles the focus actions nearer the focus takes them first.
    app.bind_keys({
        vorn::KeyBinding::make("tab", FocusNext{}),
        vorn::KeyBinding::make("shift-tab", FocusPrevious{}),
    });
}

}  // namespace ui
