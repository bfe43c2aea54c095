#pragma once

#include <string_view>

#include "vorn/element/element.h"
#include "vorn/elements/div.h"
#include "workspace/settings/vael/remembered.h"

namespace vorn {
class App;
}

// The drawing pieces of a timeline row.
namespace workspace::settings::vael::view::timeline {

// One of a row's actions, in its own place among them.
vorn::AnyElement action_slot(std::string_view name, vorn::AnyElement button);
// The note's text as stored, then its tags: "You asked Vael" for an asked note; "Open thread" and
// the page for a story note.
vorn::Div render_content(remembered::Remembered const& row, vorn::App& app);

}  // namespace workspace::settings::vael::view::timeline
