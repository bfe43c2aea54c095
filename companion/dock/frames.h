#pragma once

// The frames every companion surface is drawn in: the pill of the dock, the speech bubble, the
// answer panel, a short said line, a status line and the column of the caption. Plain builders:
// the caller adds its children.

#include "theme/palette.h"
#include "theme/type_scale.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"

namespace workspace::vael::dock {

// The companion's interface type.
inline constexpr theme::TypeStyle type{0.875f, 400.0f, 1.4286f, -0.004f};

// The palette roles the companion's surfaces use.
struct Colours {
    vorn::Hsla raised;     // the pill
    vorn::Hsla muted;      // bubbles and panels
    vorn::Hsla text;       // the companion's words
    vorn::Hsla secondary;  // status and activity lines
    vorn::Hsla divider;
    vorn::Hsla page;       // the caption's glow
    vorn::Hsla accent;     // the ring around a pointed control
};
Colours colours(theme::Palette const& palette);

vorn::Div shell(vorn::App& app);
vorn::Div speech(vorn::App& app);
vorn::Div answer_panel(vorn::App& app);
// A `speech` holding `text` revealed word by word (at once with reduced motion).
vorn::Div brief(util::SharedString text, vorn::Window& window, vorn::App& app);
// A `speech` holding one shimmering line.
vorn::Div status(util::SharedString text, vorn::Window& window, vorn::App& app);
// The column of the caption; with a glow in the page colour unless `plain`.
vorn::Div thread(bool plain, vorn::App& app);

}  // namespace workspace::vael::dock
