#pragma once

// The element that draws an area's text: it wraps the shown text at its width (or measures it
// between a minimum and a maximum of rows), scrolls to the caret, draws the caret or the
// selection while focused, registers the area as the platform's text input target, paints only
// the visible paragraphs, and records the wrapped layout back into the area.

#include <optional>
#include <vector>

#include "ui/text_area/text_area.h"
#include "ui/wrapped_text.h"
#include "vorn/app/context.h"
#include "vorn/style/text_style.h"

namespace ui::text_area::element {

struct AreaFrame {
    std::vector<vorn::Bounds<vorn::Pixels>> selections;
    wrapped_text::Layout layout;
    vorn::Point<vorn::Pixels> origin;
    std::optional<vorn::Bounds<vorn::Pixels>> caret;
};

// The shown text (or the placeholder) wrapped at `wrap_width`.
wrapped_text::Layout shape(vorn::Entity<TextArea> const& area, vorn::TextStyle const& style, vorn::Window& window,
                           vorn::App& app, vorn::Pixels wrap_width);

// The measured height of a `Grow` area: the text's height between `min_rows` and `max_rows`
// lines. A minimum above the maximum is taken as the maximum, with one warning.
vorn::Pixels grow_height(vorn::Pixels text_height, vorn::Pixels line_height, Grow rule);

struct AreaElement {
    vorn::Entity<TextArea> area;

    using LayoutState = std::monostate;
    using PaintState = AreaFrame;
    std::optional<vorn::ElementId> id() const { return std::nullopt; }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window&, vorn::App&);
    PaintState prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, vorn::Window&,
                        vorn::App&);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, PaintState&, vorn::Window&,
               vorn::App&);
};

}  // namespace ui::text_area::element
