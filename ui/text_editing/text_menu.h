#pragma once

// The kind of the text inputs' menu slot, apart from the menu (menu.h), so that the inputs'
// headers hold their slot without the context menu and the routine that opens it.

namespace ui::text_editing::menu {

struct TextMenu {
    friend bool operator==(TextMenu, TextMenu) = default;
};

}  // namespace ui::text_editing::menu
