#pragma once

#include "ui/text_editing/content.h"
#include "vorn/a11y/a11y_node.h"

namespace ui::text_editing::content {

// What a text input tells assistive technology: the text as shown (a hidden secret's dots, never
// its characters), the selection in characters, the placeholder and the description while there are
// any, and whether it can be used.
void describe(Content const& content, util::SharedString const& placeholder, util::SharedString const& description, bool disabled,
              vorn::A11yProperties& properties);

}  // namespace ui::text_editing::content
