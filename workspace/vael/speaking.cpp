/*
 * Draws a line of the companion's words so that they fade in, counted from the frame in which the
 * line was first drawn. That moment is kept in the window's element state, the reveal is worked
 * out anew from the elapsed time on each call, and another frame is requested while it still
 * animates.
 */
#include <algorithm>

#include <fmt/format.h>

#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "vorn/elements/styled_text.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/vael/saying.h"

namespace workspace::vael::saying {

namespace {

struct FirstSpoken {
    vorn::Instant at;
};

// The state's key holds the line's text, so a changed line starts its fade from the beginning.
vorn::Duration since_first_drawn(std::string_view line, vorn::Window& window, vorn::App& app)
{
    vorn::Instant const now = app.background_executor().now();
    window.element_id_stack.push(vorn::ElementId(util::SharedString(fmt::format("vael-speaking: {}", line))));
    vorn::GlobalElementId const global =
        vorn::GlobalElementId::with_hash(window.element_id_stack.ids(), window.element_id_stack.top_hash());
    vorn::Instant const start = window.with_element_state<FirstSpoken>(global, [&](std::optional<FirstSpoken> kept, vorn::Window&) {
        FirstSpoken const first = kept.value_or(FirstSpoken{now});
        return std::pair(first.at, first);
    });
    // Balances the push above; without it, ids made later would nest under this line.
    window.element_id_stack.pop();
    return std::max(now - start, vorn::Duration::zero());
}

}  // namespace

vorn::AnyElement speaking(util::SharedString line, vorn::Hsla colour, vorn::Window& window, vorn::App& app)
{
    if (app.reduced_motion) {
        return vorn::into_any_element(vorn::div().text_color(colour).child(std::move(line)));
    }
    Reveal const shown = reveal(line, std::chrono::duration_cast<std::chrono::nanoseconds>(since_first_drawn(line, window, app)));
    if (shown.animating) {
        window.request_animation_frame();
    }
    std::vector<vorn::Highlight> fading;
    for (Fading const& word : shown.fading) {
        vorn::HighlightStyle style;
        style.color = colour.opacity(word.alpha);
        // The range is cut to the text shown: a word from 10 to 16 with 13 bytes shown is coloured
        // from 10 to 13.
        fading.emplace_back(vorn::TextRange{word.word.from, std::min(word.word.to, shown.shown.size())}, style);
    }
    return vorn::into_any_element(
        vorn::div().text_color(colour).child(vorn::StyledText(util::SharedString(shown.shown)).with_highlights(std::move(fading))));
}

}  // namespace workspace::vael::saying
