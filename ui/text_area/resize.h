#pragma once

// The grip in an area's bottom-right corner that makes the area taller or shorter, and the
// window-wide pointer listeners that follow a drag of it wherever the pointer goes.

#include "theme/palette.h"
#include "ui/text_area/text_area.h"
#include "vorn/element/element.h"

namespace ui::text_area::resize {

// The grip for an area of start height `start_height`, with the drag's invisible canvas while a
// drag is under way.
vorn::AnyElement grip(TextArea const& area, vorn::Pixels start_height, theme::Palette const& palette,
                      vorn::Window& window, vorn::Context<TextArea>& cx);

// The height a drag gives: the start height moved by the pointer, never below 2.25 rem.
vorn::Pixels dragged_height(ResizeDrag const& drag, vorn::Pixels pointer_y, vorn::Pixels rem);

}  // namespace ui::text_area::resize
