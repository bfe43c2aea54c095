// The caption line revealed word by word.

#include <algorithm>

#include <fmt/format.h>

#include "ui/motion/transition.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "vorn/elements/styled_text.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "companion/saying/saying.h"

namespace workspace::vael::saying {

// Draws the line as it stands in this frame, with each fading word turned into a highlight of its
// own opacity. The time since the first drawing is looked up by an id made from the line's text,
// so a different line starts afresh. With reduced motion the whole line is returned before any
// timing is touched.
vorn::AnyElement speaking(util::SharedString line, vorn::Hsla colour, vorn::Window& window, vorn::App& app)
{
    if (app.reduced_motion) {
        return vorn::into_any_element(vorn::div().text_color(colour).child(std::move(line)));
    }
    auto const since = ui::motion::transition::since_drawn(vorn::ElementId(util::SharedString(fmt::format("vael-speaking: {}", line.view()))),
                                                           window, app);
    Reveal const shown = reveal(line, std::chrono::duration_cast<std::chrono::nanoseconds>(since));
    // Frames are requested one at a time, so the requests stop by themselves once the last word is
    // opaque.
    if (shown.animating) {
        window.request_animation_frame();
    }
    std::vector<vorn::Highlight> fading;
    for (Fading const& word : shown.fading) {
        vorn::HighlightStyle style;
        style.color = colour.opacity(word.alpha);
        // Offsets into the line hold for the shown text too, as that is the line's beginning.
        fading.emplace_back(vorn::TextRange{word.word.from, std::min(word.word.to, shown.shown.size())}, style);
    }
    return vorn::into_any_element(
        vorn::div().text_color(colour).child(vorn::StyledText(util::SharedString(shown.shown)).with_highlights(std::move(fading))));
}

}  // namespace workspace::vael::saying
