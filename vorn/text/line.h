#pragma once

// Painting shaped lines: glyphs cut into visual lines at their wrap boundaries, with colours,
// underlines, strikethroughs and backgrounds, culled against the content mask.

#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "vorn/scene/scene.h"
#include "vorn/text/line_layout.h"

namespace vorn {

class TextSystem;

// What painting a line needs of the window: its content mask, layers, and the glyph, quad and
// decoration operations that build scene primitives.
class LinePaintTarget {
public:
    virtual ~LinePaintTarget() = default;

    virtual ContentMask<Pixels> content_mask() const = 0;
    virtual TextSystem& text_system() = 0;
    virtual Scene& scene() = 0;
    // Opens a layer over `bounds`, already inside the content mask; returns whether it opened one.
    virtual bool push_layer(Bounds<Pixels> bounds) = 0;
    virtual void pop_layer() = 0;
    virtual util::Result<void> paint_glyph(Point<Pixels> origin, FontId font_id, GlyphId glyph_id, Pixels font_size,
                                           Hsla color) = 0;
    virtual util::Result<void> paint_emoji(Point<Pixels> origin, FontId font_id, GlyphId glyph_id,
                                           Pixels font_size) = 0;
    virtual void paint_strikethrough(Point<Pixels> origin, Pixels width, StrikethroughStyle const& style) = 0;
    // A filled rectangle without corner radii or border.
    virtual void paint_fill(Bounds<Pixels> bounds, Hsla color) = 0;
    // The underline primitive, not yet pushed.
    virtual Underline underline(Point<Pixels> origin, Pixels width, UnderlineStyle const& style) = 0;
};

// Draws an underline over the bytes `range` of the decorated text.
using UnderlinePainter = std::function<void(std::pair<std::size_t, std::size_t> range, Point<Pixels> origin,
                                            Pixels width, UnderlineStyle const& style, LinePaintTarget& target)>;

// The underline painter of shaped lines: builds the underline, applies the scene's scale and pushes it.
void paint_shaped_line_underline(std::pair<std::size_t, std::size_t> range, Point<Pixels> origin, Pixels width,
                                 UnderlineStyle const& style, LinePaintTarget& target);

struct LinePaintArgs {
    Point<Pixels> origin{};
    LineLayout const* layout = nullptr;
    Pixels line_height{};
    TextAlign align = TextAlign::Left;
    std::optional<Pixels> align_width;
    std::span<DecorationRun const> decoration_runs;
    std::span<WrapBoundary const> wrap_boundaries;
};

util::Result<void> paint_line(LinePaintArgs const& args, LinePaintTarget& target, UnderlinePainter const& paint_underline);
void paint_line_background(LinePaintArgs const& args, LinePaintTarget& target);
Bounds<Pixels> line_paint_bounds(LinePaintArgs const& args);

}  // namespace vorn
