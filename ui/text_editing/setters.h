#pragma once

// What both inputs do when their owner changes how they read: a shown text replaced only when it
// differs, and the input's focus handle put in the tab order or taken out of it.

#include <utility>

#include "util/shared_string.h"
#include "vorn/base/focus.h"

namespace ui::text_editing {

// Replaces `kept` with `text`; true when that changed it, so the view must be told.
inline bool replace_text(util::SharedString& kept, util::SharedString text)
{
    if (text.view() == kept.view()) {
        return false;
    }
    kept = std::move(text);
    return true;
}

// The handle's clone carries the flag into the focus map, so a disabled input leaves the tab order.
inline void set_tab_stop(vorn::FocusHandle& handle, bool tab_stop)
{
    vorn::FocusHandle clone = handle;
    clone.set_tab_stop(tab_stop);
    handle = std::move(clone);
}

}  // namespace ui::text_editing
