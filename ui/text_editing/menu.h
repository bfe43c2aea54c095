#pragma once

// The text inputs' right-click menu: Cut, Copy, Paste, Paste and Match Style and Select All,
// each greyed when it cannot act, held in the input's own menu slot and dispatching the shared
// text actions back to the input. One routine serves both inputs.

#include <string_view>

#include "ui/context_menu.h"
#include "ui/menu_slot.h"
#include "ui/popup_opening.h"
#include "ui/text_editing/actions.h"
#include "ui/text_editing/content.h"
#include "ui/text_editing/text_menu.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace ui::text_editing::menu {

// The row of action `A`: an item when `enabled`, else greyed with the same label.
template <typename A>
context_menu::ContextMenu offered(context_menu::ContextMenu menu, bool enabled, util::SharedString label)
{
    return enabled ? std::move(menu).item(std::move(label), A{}) : std::move(menu).disabled_item(std::move(label));
}

// Whether the selection can be copied: not a hidden secret, and a non-empty ordered range within
// the text on character boundaries.
inline bool copyable(content::Content const& c)
{
    auto const [lo, hi] = c.selection();
    return !c.hidden() && lo < hi && hi <= c.text.view().size() && content::is_valid_offset(c.text.view(), lo) &&
           content::is_valid_offset(c.text.view(), hi);
}

// A secondary press on an input: keeps a selection the press falls in, else selects the word
// segment under the pointer; then opens the menu at the pointer unless the input can neither copy
// nor be edited, or a menu of this input closed by a press outside it less than 400 ms ago.
// `Input` is a menu host with `content`, `disabled()`, `editable()`, `focus_handle`,
// `offset_for_point` and `after_move`.
template <typename Input>
void open_text_menu(Input& input, vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<Input>& cx)
{
    if (input.disabled()) {
        return;
    }
    cx.app().stop_propagation();
    if (vorn::WindowInput* in = window.input()) {
        in->focus(input.focus_handle, cx.app());
    }
    content::Content& c = input.content;
    std::size_t const o = input.offset_for_point(event.position);
    auto const [lo, hi] = c.selection();
    if (!(lo < hi && lo <= o && o <= hi)) {
        content::Range const segment = content::segment_at(c.text.view(), o);
        c.select(segment.start, segment.end);
        input.after_move(cx);
    }
    bool const can_copy = copyable(c);
    bool const editable = input.editable();
    if (!can_copy && !editable) {
        return;
    }
    bool const has_text = !c.text.view().empty();
    context_menu::BuildFn build = [can_copy, editable, has_text](context_menu::ContextMenu menu, vorn::Window&,
                                                                   vorn::App&) {
        if (!editable) {
            return std::move(menu).item("Copy", Copy{});
        }
        menu = offered<Cut>(std::move(menu), can_copy, "Cut");
        menu = offered<Copy>(std::move(menu), can_copy, "Copy");
        // The inputs hold plain text only, so matching the style is the same paste.
        menu = std::move(menu).item("Paste", Paste{}).item("Paste and Match Style", Paste{}).separator();
        return offered<SelectAll>(std::move(menu), has_text, "Select All");
    };
    input.open_menu(TextMenu{}, menu_slot::Placement::at(event.position), std::move(build), window, cx);
}

}  // namespace ui::text_editing::menu
