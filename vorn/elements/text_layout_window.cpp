// The text layout's steps that need the window: laying out and painting its lines.

#include "util/fatal.h"
#include "vorn/app/app.h"
#include "vorn/elements/text_layout.h"
#include "vorn/window/window.h"

namespace vorn {

// Resolves what depends on the window while the element's text style is the current one, and packs
// it into a record the measure callback owns. Measuring runs later with only the known size and
// the available room, so nothing in it reads the style again.
layout::LayoutId TextLayout::layout(SharedString text, std::optional<std::vector<TextRun>> runs, Window& window, App&)
{
    TextStyle const style = window.text_style();
    Pixels const rem_size = window.rem_size();
    TextMeasureInput input;
    input.font = style.font();
    input.font_size = style.font_size.to_pixels(rem_size);
    input.letter_spacing = style.letter_spacing;
    // The font size has to be resolved first, because the line height is computed from it.
    input.line_height = snap_line_height(style.line_height.to_pixels(input.font_size, rem_size), window.scale_factor());
    input.white_space = style.white_space;
    input.text_overflow = style.text_overflow;
    input.line_clamp = style.line_clamp;
    // This has to come before the text is moved out below: the fallback run takes its length in
    // bytes from it.
    input.runs = runs ? std::move(*runs) : std::vector<TextRun>{text_run_of(style, text.view().size())};
    input.text = std::move(text);
    // The captured copy shares this layout's cell, so what the callback measures is what prepaint
    // and paint find here.
    return window.request_measured_leaf(
        Style{}, [input = std::move(input), layout = *this](Size<std::optional<Pixels>> known,
                                                            Size<layout::AvailableSpace> available, Window& window,
                                                            App&) mutable {
            return layout.measure(input, known, available, window.window_text_system());
        });
}

void TextLayout::paint(std::string_view text, Window& window, App& app)
{
    if (util::Result<void> painted = paint_lines(TextPaintPass::Everything, window, app); !painted) {
        util::fatal(fmt::format("failed to paint {}: {}", text, painted.error().chain_text()));
    }
}

util::Result<void> TextLayout::paint_lines(TextPaintPass pass, Window& window, App&)
{
    // Alignment is read at paint time, as measuring does not depend on it.
    return paint_lines(pass, window.text_style().text_align, window);
}

}  // namespace vorn
