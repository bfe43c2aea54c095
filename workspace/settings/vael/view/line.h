#pragma once

#include <string_view>

#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace vorn {
class App;
}

namespace workspace::settings::vael::view {

// The pane's status and problem lines: `text` in small type in `colour`, under the id `id`, read
// out as a label. A line with no text of its own holds whatever its caller appends.
vorn::Div line(std::string_view id, util::SharedString const& text, vorn::Hsla colour, vorn::App& app);

// A line that says how an action ended (a note forgotten, a forget refused), as `line` draws it,
// spoken as it shows: the writer's focus is on the control that acted, not on the line.
vorn::Div news(std::string_view id, util::SharedString const& text, vorn::Hsla colour, vorn::App& app);

// `div` holding `text`, read out as that label.
vorn::Div labelled(vorn::Div div, util::SharedString const& text);

}  // namespace workspace::settings::vael::view
