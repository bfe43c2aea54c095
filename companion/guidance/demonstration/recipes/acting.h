#pragma once

// What the recipes' tables do with a row: a caption at a control, the same only when the control is
// on screen, and a press. Their texts are the program's own literals, kept for its whole run.

#include <string_view>

#include "companion/guidance/demonstration/flow.h"

namespace workspace::vael::guidance::demonstration::recipes {

Acted show(Flow const& flow, std::string_view target, std::string_view caption);
// A control that is not on screen now is skipped: it is optional where a recipe uses this.
Acted show_present(Flow flow, std::string_view target, std::string_view caption);
Acted press(Flow const& flow, std::string_view id, Wanted wanted);
// A caption at a control, then a press of it.
Acted show_and_press(Flow flow, std::string_view target, std::string_view caption, Wanted wanted);
// The opening of a recipe that takes the writer somewhere: done when `arrived` shows already;
// otherwise the entry shown with its caption (where it is on screen), `go` acted and, when asked,
// `arrived` awaited.
Acted open_place(Flow flow, std::string_view arrived, std::string_view entry, std::string_view caption, Act go, bool await_arrival);

// A step that ends on a query: its refusal, or success.
[[nodiscard]] inline Outcome<> ended(Outcome<bool> const& asked)
{
    return asked ? Outcome<>{} : Outcome<>(std::unexpected(asked.error()));
}

}  // namespace workspace::vael::guidance::demonstration::recipes
