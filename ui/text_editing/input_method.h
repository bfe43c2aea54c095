#pragma once

// What both text inputs answer the input method alike: the ranges it asks about, in UTF-16 code
// units, over the editing core's byte offsets.

#include <optional>

#include "ui/text_editing/content.h"
#include "vorn/window_input/input_handler.h"

namespace ui::text_editing::input_method {

// The bytes an input method's edit replaces: the range it names, else the composition, else the
// selection.
content::Range target(content::Content const& content, std::optional<vorn::Utf16Range> range);

// The selection, backwards when the caret stands before the anchor.
vorn::Utf16Selection selection(content::Content const& content);

// The composition, if one is under way.
std::optional<vorn::Utf16Range> marked(content::Content const& content);

}  // namespace ui::text_editing::input_method
