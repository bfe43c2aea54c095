// Applying one entry of the type scale to an element.

#include "ui/type_styled.h"

#include <span>

#include "vorn/text/window_text_system.h"
#include "vorn/window/window.h"

namespace ui {

// Shapes the text as one run, whose length is in bytes, without drawing it. Font, size and letter
// spacing must stay in step with `type_style`, or the measured width will differ from the drawn
// label.
float type_width(std::string_view text, theme::TypeStyle const& style, theme::Theme const& theme, vorn::Window& window)
{
    vorn::TextRun run;
    run.len = text.size();
    run.font = theme.font(style);
    run.letter_spacing = style.tracking;
    return window.window_text_system()
        .shape_line(util::SharedString(std::string(text)), vorn::px(style.size * window.rem_size().value),
                    std::span<vorn::TextRun const>(&run, 1))
        .width()
        .value;
}

}  // namespace ui
