#pragma once

// What both text inputs hold besides their own layout, and what their owners set on them alike:
// the content and its limit, the focus, the texts shown and told to assistive technology, the
// type and palette, whether the input is disabled, and the text menu's slot.

#include <cstddef>
#include <optional>
#include <utility>

#include "theme/type_scale.h"
#include "ui/menu_slot.h"
#include "ui/text_editing/content.h"
#include "ui/text_editing/input_method.h"
#include "ui/text_editing/text_menu.h"
#include "util/shared_string.h"
#include "vorn/base/focus.h"

namespace vorn {
template <typename T>
class Context;
}  // namespace vorn

namespace ui::text_editing {

// The shared part of an input `Self` (the field or the area), which derives from it.
template <typename Self>
class Input : public menu_slot::MenuHost<Self, menu::TextMenu>, public input_method::Answers<Self> {
public:
    content::Content content;
    std::optional<std::size_t> limit;
    bool selecting = false;
    float scroll_offset = 0.0f;

    vorn::FocusHandle focus_handle;

    util::SharedString label;
    util::SharedString placeholder;
    // What the input's surroundings say of its text (a search's count, a chat's finished answer):
    // assistive technology reads it as the input's description, and speaks it as it changes while
    // the input has the focus.
    util::SharedString description;
    theme::TypeStyle type_style = theme::type_scale::body;
    // Absent follows the theme; false forces the light palette, true the dark one.
    std::optional<bool> appearance;

    bool disabled() const { return disabled_; }
    void set_placeholder(util::SharedString text, vorn::Context<Self>& cx)
    {
        if (replace(placeholder, std::move(text))) {
            cx.notify();
        }
    }
    void set_description(util::SharedString text, vorn::Context<Self>& cx)
    {
        if (replace(description, std::move(text))) {
            cx.notify();
        }
    }

    // The text menu's slot, and where its chosen actions go.
    menu_slot::MenuSlot<menu::TextMenu>& menu_slot() { return text_menu_; }
    vorn::FocusHandle menu_opener() const { return focus_handle; }

protected:
    // The input starts in the tab order.
    Input(content::Content content, vorn::FocusHandle focus, util::SharedString label)
        : content(std::move(content)), focus_handle(std::move(focus)), label(std::move(label))
    {
        focus_handle.set_tab_stop(true);
    }

    // A disabled input leaves the tab order: the handle's clone carries the flag into the focus map.
    void keep_disabled(bool disabled)
    {
        disabled_ = disabled;
        vorn::FocusHandle clone = focus_handle;
        clone.set_tab_stop(!disabled);
        focus_handle = std::move(clone);
    }

private:
    // Replaces `kept` with `text`; true when that changed it, so the view must be told.
    static bool replace(util::SharedString& kept, util::SharedString text)
    {
        if (text.view() == kept.view()) {
            return false;
        }
        kept = std::move(text);
        return true;
    }

    bool disabled_ = false;
    menu_slot::MenuSlot<menu::TextMenu> text_menu_;
};

}  // namespace ui::text_editing
