// Painting the editor's frame: text, selection, misspellings and annotations.

#include <cmath>

#include "editor/element.h"
#include "editor/input.h"
#include "editor/kept_text.h"
#include "editor/scrollbar.h"
#include "theme/theme.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace editor::element {

namespace {

using vorn::px;

// The underline of a misspelled word does not follow the theme: the same warning red in light and
// dark, slightly see-through.
vorn::Hsla const misspelling_colour{0.008857f, 1.0f, 0.594118f, 0.749020f};

// Every flat shape in this file goes through here, underline dashes and carets included. With the
// default arguments the quad has square corners and a zero-wide border, so the border colour
// matters only where a caller also passes a border width.
void fill(vorn::Window& window, vorn::Bounds<vorn::Pixels> bounds, vorn::Hsla colour, float radius = 0.0f,
          float border = 0.0f, vorn::Hsla border_colour = {})
{
    window.paint_quad(vorn::PaintQuad{.background = vorn::solid_background(colour),
                                      .bounds = bounds,
                                      .corner_radii = vorn::Corners<vorn::Pixels>::all(px(radius)),
                                      .border_widths = vorn::Edges<vorn::Pixels>::all(px(border)),
                                      .border_color = border_colour});
}

// Reads `block.layout` without testing it, so the caller has to skip blocks that have none. This
// runs before the block's text is painted, which puts the glyphs on top of the underline.
void paint_misspellings(frame::PlacedBlock const& block, vorn::Window& window)
{
    float const scale = window.scale_factor();
    for (TextRange const& range : block.misspellings) {
        auto const& layout = *block.layout;
        // A misspelled range can give more than one span, for instance where the word wraps. Each
        // span starts its own run of dashes on its own baseline.
        for (layout::BaselineSpan const& span : layout.baseline_spans(layout.to_layout(range.start), layout.to_layout(range.end))) {
            // Only the span's start is snapped; the dash offsets are then added in logical pixels.
            // The extra 1 in `y` sets the two-pixel dash just below the baseline.
            float const x = snap_to_device(block.text_origin.x.value + span.x, scale);
            float const y = snap_to_device(block.text_origin.y.value + span.baseline + 1.0f, scale);
            for (Dash const& dash : misspelling_dashes(span.width)) {
                fill(window, {{px(x + dash.offset), px(y)}, {px(dash.length), px(2)}}, misspelling_colour);
            }
        }
    }
}

}  // namespace

// Scales to device pixels, rounds and scales back, so `scale_factor` must not be zero. At a scale
// of 2, 1.25 becomes 2.5, goes to 2 and returns as 1.0; plain `std::round` would give 3 and so
// 1.5.
float snap_to_device(float logical, float scale_factor)
{
    float const v = logical * scale_factor;
    // Halves go toward zero: 2.5 gives 2 and -2.5 gives -2.
    float const nearest = std::fabs(v - std::trunc(v)) == 0.5f ? std::trunc(v) : std::round(v);
    return nearest / scale_factor;
}

// The three cases keep short words from ending up with a lopsided mark. Up to 4 wide the span is
// one unbroken dash.
Dashes misspelling_dashes(float width)
{
    if (width <= 4.0f) {
        return {{0.0f, width}};
    }
    // Splits the span into dash, gap and dash of equal thirds: a width of 6 gives dashes at 0 and
    // 4, each 2 long.
    if (width <= 6.0f) {
        return {{0.0f, width / 3.0f}, {2.0f * width / 3.0f, width / 3.0f}};
    }
    Dashes dashes;
    // The last dash is cut at the span's end so that it can't stick out past the word. A width of
    // 9 gives offsets 0, 4 and 8 with lengths 2, 2 and 1.
    for (float offset = 0.0f; offset < width; offset += 4.0f) {
        dashes.push_back({offset, std::min(2.0f, width - offset)});
    }
    return dashes;
}

boost::container::small_vector<float, 8> annotation_dots(float width)
{
    boost::container::small_vector<float, 8> dots;
    // Unlike the misspelling dashes, a dot that doesn't fit whole is dropped: a width of 10 gives
    // 0, 4 and 8, a width of 9 only 0 and 4, and a box narrower than 2 gets none.
    for (float x = 0.0f; x + 2.0f <= width; x += 4.0f) {
        dots.push_back(x);
    }
    return dots;
}

void paint_line(vorn::ShapedLine const& line, frame::PlacedBlock const& block, float x, float y, vorn::Window& window)
{
    // A block may have no layout, and the placeholder can be drawn on such a block, so the height
    // then comes from the block's style.
    float const line_height = block.layout ? block.layout->line_height : block.style.line_height;
    auto painted = line.paint({px(x), px(y)}, px(line_height), vorn::TextAlign::Left, std::nullopt, window);
    // A failed line is logged and left out; the rest of the frame is still painted.
    if (!painted) {
        util::log::error("editor::element", "painting a list marker or placeholder failed: {}", painted.error().chain_text());
    }
}

void EditorElement::paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&,
                          Prepainted& p, vorn::Window& window, vorn::App& app)
{
    // Input registration is skipped when the window has no input, and `listen_to_pointer` relies
    // on this test because it dereferences `window.input()` itself.
    if (auto* input = window.input()) {
        // The window keeps the handler only while the editor's own focus handle is focused.
        input->handle_input(editor_.read(app).focus_handle(), input_handler(editor_.downgrade()), app);
        input->set_cursor_style(vorn::CursorStyle::IBeam, p.hitbox.id);
        if (p.scrollbar) {
            input->set_cursor_style(vorn::CursorStyle::Arrow, p.scrollbar->hitbox.id);
        }
        listen_to_pointer(p, window);
    }
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    float const rem = window.rem_size().value;
    frame::Frame const& f = *p.frame;
    kept_text::KeptText& kept = *p.kept_text;
    // Comes before the `kept.paint` calls below, which draw this frame's text through the same
    // object.
    kept.begin_frame(window);

    // Clips everything below to the element's bounds. Later calls cover earlier ones, so the order
    // of the loops is the order of the layers: panels, washes, text, then carets and the
    // scrollbar.
    window.with_content_mask(vorn::ContentMask<vorn::Pixels>{bounds}, [&] {
        for (auto const& bar : p.quote_bars) {
            fill(window, bar, palette.border);
        }
        for (frame::PlacedBlock const& block : f.placed) {
            if (block.kind.is(blocks::BlockKind::Type::CodeBlock)) {
                fill(window, block.bounds, palette.surface_muted, rem / 2.0f, 1.0f, palette.border);
            } else if (block.kind.is(blocks::BlockKind::Type::SceneBreak)) {
                fill(window, block.bounds, palette.border);
            }
        }
        // A separate pass over the blocks, so that the backgrounds of all layouts lie under the
        // match, annotation and selection washes that follow.
        for (frame::PlacedBlock const& block : f.placed) {
            if (!block.layout) {
                continue;
            }
            block.layout->paint_backgrounds(block.text_origin, window);
        }
        for (auto const& r : p.matches) {
            fill(window, r, palette.warning_soft);
        }
        // The fill is the same as for the other matches; the one-pixel border is what sets the
        // current one apart.
        for (auto const& r : p.current_match) {
            fill(window, r, palette.warning_soft, 0.0f, 1.0f, palette.warning);
        }
        for (auto const& r : p.emphasis) {
            fill(window, r, palette.row_hover, 0.375f * rem);
        }
        // Kind 0 is danger and 1 is warning; every other value falls to the accent pair. `ink`
        // below must split the kinds the same way, or an annotation's dots and wash would
        // disagree.
        auto wash = [&](std::uint8_t kind) {
            return kind == 0 ? palette.danger_soft : kind == 1 ? palette.warning_soft : palette.accent_soft;
        };
        auto ink = [&](std::uint8_t kind) { return kind == 0 ? palette.danger : kind == 1 ? palette.warning : palette.indigo; };
        for (annotation::DrawnAnnotation const& a : p.annotations) {
            for (layout::GlyphBox const& box : a.boxes) {
                // An open annotation differs from a closed one only by its two-pixel border.
                fill(window, {{px(box.x), px(box.y)}, {px(box.width), px(box.height)}}, wash(a.kind), 0.375f * rem,
                     a.open ? 2.0f : 0.0f, palette.accent_bright);
            }
        }
        for (auto const& r : p.passage) {
            fill(window, r, palette.row_hover, 0.375f * rem);
        }
        for (auto const& r : p.companion_mark) {
            fill(window, r, p.companion_highlight ? palette.accent_soft : palette.row_hover, 0.375f * rem);
        }
        for (auto const& r : p.selection) {
            fill(window, r, p.selection_color);
        }
        for (auto const& r : p.proposal) {
            fill(window, r, p.proposal_color, 0.375f * rem);
        }
        // Text comes after all the washes so that none of them tints the glyphs.
        for (frame::PlacedBlock const& block : f.placed) {
            if (!block.layout) {
                continue;
            }
            paint_misspellings(block, window);
            kept.paint(block.layout, block.text_origin, window);
            if (block.proposal) {
                // Proposal and draft paragraphs carry their own origins, so they are drawn where
                // they were placed and not relative to the block's text.
                for (frame::ParagraphBelow const& below : block.proposal->paragraphs) {
                    kept.paint(below.layout, below.origin, window);
                }
            }
            if (block.draft) {
                for (frame::ParagraphBelow const& below : block.draft->paragraphs) {
                    kept.paint(below.layout, below.origin, window);
                }
            }
            if (block.marker) {
                // Stepping back by the marker's own width makes it end where the text begins: with
                // text at 60 and a marker 18 wide, it starts at 42.
                paint_line(*block.marker, block, block.text_origin.x.value - block.marker->width().value,
                           block.text_origin.y.value, window);
            }
        }
        // Goes over the annotations a second time because the dots belong above the text while the
        // washes belong below it. A radius of 1 on a two-pixel square makes each dot round.
        for (annotation::DrawnAnnotation const& a : p.annotations) {
            for (layout::GlyphBox const& box : a.boxes) {
                for (float x : annotation_dots(box.width)) {
                    fill(window, {{px(box.x + x), px(box.baseline + 4.0f)}, {px(2), px(2)}}, ink(a.kind), 1.0f);
                }
            }
        }
        // The placeholder takes the first block's text origin, so it needs at least one placed
        // block.
        if (f.placeholder && !f.placed.empty()) {
            frame::PlacedBlock const& first = f.placed.front();
            paint_line(*f.placeholder, first, first.text_origin.x.value, first.text_origin.y.value, window);
        }
        // Painted after the text, so the header covers any lines that reach under it.
        if (p.header) {
            p.header->paint(window, app);
        }
        if (p.caret) {
            fill(window, p.caret->first, p.caret->second);
        }
        if (p.drop_caret) {
            fill(window, *p.drop_caret, palette.text);
        }
        if (p.corner) {
            p.corner->paint(window, app);
        }
        // A thumb that would be invisible is skipped altogether. Otherwise the fade is applied
        // around the fill under a key made from the editor's entity id, and a radius of half the
        // thumb's width rounds its ends.
        if (p.scrollbar && p.scrollbar->opacity > 0.0f && p.scrollbar->color.a > 0.0f) {
            window.with_live_opacity(scrollbar::fade_key(editor_.entity_id()), p.scrollbar->opacity, [&] {
                fill(window, p.scrollbar->thumb, p.scrollbar->color, p.scrollbar->thumb.size.width.value / 2.0f);
            });
        }
    });
}

}  // namespace editor::element
