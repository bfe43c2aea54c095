// Registering the kit's actions at start-up.

#include "ui/init.h"

#include <vector>

#include "ui/context_menu.h"
#include "ui/dialog.h"
#include "ui/focus.h"
#include "ui/prompt.h"
#include "ui/text_area/actions.h"
#include "ui/text_editing/actions.h"
#include "ui/text_field/actions.h"
#include "vorn/app/app.h"
#include "vorn/input/action_registry.h"
#include "vorn/input/keymap.h"

namespace ui {

void register_actions()
{
    using namespace context_menu;
    vorn::register_actions<FocusNext, FocusPrevious, FocusNextRegion, FocusPreviousRegion, SelectNextItem, SelectPreviousItem, ChooseItem, DismissMenu, OpenSubmenu,
                           CloseSubmenu, dialog::DismissDialog>();
    text_editing::register_actions();
    text_field::actions::register_actions();
    text_area::actions::register_actions();
}

void init(vorn::App& app)
{
    prompt::init(app);
    // Tab and Shift-Tab bind with no context, so that they apply wherever focus is; a view that
    // handles the focus actions nearer the focus takes them first.
    app.bind_keys({
        vorn::KeyBinding::make("tab", FocusNext{}),
        vorn::KeyBinding::make("shift-tab", FocusPrevious{}),
        vorn::KeyBinding::make("f6", FocusNextRegion{}),
        vorn::KeyBinding::make("shift-f6", FocusPreviousRegion{}),
    });
    app.bind_keys(text_field::actions::key_bindings());
    app.bind_keys(text_area::actions::key_bindings());
    // The menu's keys apply only while focus is inside a menu.
    {
        using namespace context_menu;
        app.bind_keys({
            vorn::KeyBinding::make("down", SelectNextItem{}, "ContextMenu"),
            vorn::KeyBinding::make("up", SelectPreviousItem{}, "ContextMenu"),
            vorn::KeyBinding::make("enter", ChooseItem{}, "ContextMenu"),
            vorn::KeyBinding::make("escape", DismissMenu{}, "ContextMenu"),
            vorn::KeyBinding::make("right", OpenSubmenu{}, "ContextMenu"),
            vorn::KeyBinding::make("left", CloseSubmenu{}, "ContextMenu"),
        });
    }
    // Escape closes a dialog only while focus is inside it.
    app.bind_keys({vorn::KeyBinding::make("escape", dialog::DismissDialog{}, "Dialog")});
    // Read-only text copies and selects all only while its region has the focus.
    app.bind_keys({
        vorn::KeyBinding::make("ctrl-c", text_editing::Copy{}, "Selectable"),
        vorn::KeyBinding::make("ctrl-a", text_editing::SelectAll{}, "Selectable"),
    });
}

}  // namespace ui
