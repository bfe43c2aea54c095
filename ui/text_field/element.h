#pragma once

// The element that draws a field's one line: it shows the text (or its bullets, the placeholder,
// a template's grey tail), scrolls so the caret stays in view, draws the caret or the selection
// while focused, registers the field as the platform's text input target, and records the
// painted line back into the field for hit testing and input-method geometry.

#include <optional>
#include <string>
#include <vector>

#include "ui/text_field/text_field.h"
#include "vorn/app/context.h"

namespace ui::text_field::element {

struct FieldFrame {
    vorn::Point<vorn::Pixels> origin;
    vorn::ShapedLine line;
    std::optional<vorn::Bounds<vorn::Pixels>> selection;
    std::optional<vorn::Bounds<vorn::Pixels>> caret;
};

// The text the field shows and its runs: the base text (display text or placeholder), the marked
// range underlined, then a template's tail in the hint colour.
struct ShownText {
    std::string text;
    std::vector<vorn::TextRun> runs;
};
ShownText shown_runs(TextField const& field, vorn::Font const& font, vorn::Hsla text_colour, vorn::Hsla hint_colour);

struct FieldElement {
    vorn::Entity<TextField> field;

    using LayoutState = std::monostate;
    using PaintState = FieldFrame;
    std::optional<vorn::ElementId> id() const { return std::nullopt; }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window&, vorn::App&);
    PaintState prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, vorn::Window&,
                        vorn::App&);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, PaintState&, vorn::Window&,
               vorn::App&);
};

}  // namespace ui::text_field::element
