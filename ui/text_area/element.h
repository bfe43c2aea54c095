#pragma once

// The element that draws an area's text: it wraps the shown text at its width (or measures it
// between a minimum and a maximum of rows), scrolls to the caret, paints only the visible
// paragraphs, and records the wrapped layout back into the area; the shared element draws the
// caret and the selection around it.

#include "ui/text_area/text_area.h"
#include "ui/text_editing/element.h"
#include "ui/wrapped_text.h"
#include "vorn/app/context.h"
#include "vorn/style/text_style.h"

namespace ui::text_area::element {

// The shown text (or the placeholder) wrapped at `wrap_width`.
wrapped_text::Layout shape(vorn::Entity<TextArea> const& area, vorn::TextStyle const& style, vorn::Window& window,
                           vorn::App& app, vorn::Pixels wrap_width);

// The measured height of a `Grow` area: the text's height between `min_rows` and `max_rows`
// lines. A minimum above the maximum is taken as the maximum, with one warning.
vorn::Pixels grow_height(vorn::Pixels text_height, vorn::Pixels line_height, Grow rule);

struct AreaDrawing {
    using Input = TextArea;
    struct Frame {
        wrapped_text::Layout layout;
        vorn::Point<vorn::Pixels> origin;
        text_editing::element::Marks marks;
    };

    static vorn::LayoutId request_layout(vorn::Entity<TextArea> const& area, vorn::Window& window, vorn::App& app);
    static Frame prepaint(vorn::Entity<TextArea> const& area, vorn::Bounds<vorn::Pixels> bounds, bool focused,
                          vorn::Window& window, vorn::App& app);
    static void paint_text(Frame const& frame, vorn::Bounds<vorn::Pixels> bounds, vorn::Window& window);
    static void painted(vorn::Entity<TextArea> const& area, vorn::Bounds<vorn::Pixels> bounds, Frame& frame,
                        vorn::Window& window, vorn::App& app);
};

using AreaElement = text_editing::element::InputElement<AreaDrawing>;

}  // namespace ui::text_area::element
