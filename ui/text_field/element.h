#pragma once

// The element that draws a field's one line: it shows the text (or its bullets, the placeholder,
// a template's grey tail), scrolls so the caret stays in view, and records the painted line back
// into the field for hit testing and input-method geometry; the shared element draws the caret
// and the selection around it.

#include <string>
#include <vector>

#include "ui/text_editing/element.h"
#include "ui/text_field/text_field.h"
#include "vorn/app/context.h"

namespace ui::text_field::element {

// The text the field shows and its runs: the base text (display text or placeholder), the marked
// range underlined, then a template's tail in the hint colour.
struct ShownText {
    std::string text;
    std::vector<vorn::TextRun> runs;
};
ShownText shown_runs(TextField const& field, vorn::Font const& font, vorn::Hsla text_colour, vorn::Hsla hint_colour);

struct FieldDrawing {
    using Input = TextField;
    struct Frame {
        vorn::Point<vorn::Pixels> origin;
        vorn::ShapedLine line;
        text_editing::element::Marks marks;
    };

    static vorn::LayoutId request_layout(vorn::Entity<TextField> const& field, vorn::Window& window, vorn::App& app);
    static Frame prepaint(vorn::Entity<TextField> const& field, vorn::Bounds<vorn::Pixels> bounds, bool focused,
                          vorn::Window& window, vorn::App& app);
    static void paint_text(Frame const& frame, vorn::Bounds<vorn::Pixels> bounds, vorn::Window& window);
    static void painted(vorn::Entity<TextField> const& field, vorn::Bounds<vorn::Pixels> bounds, Frame& frame,
                        vorn::Window& window, vorn::App& app);
};

using FieldElement = text_editing::element::InputElement<FieldDrawing>;

}  // namespace ui::text_field::element
