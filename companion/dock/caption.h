#pragma once

// The pure parts of the caption: the line shown while the companion works, the card keys and
// what the answer's copy button carries.

#include <string>
#include <string_view>

#include "ui/icon_button.h"
#include "vorn/elements/div.h"
#include "companion/turn/turn.h"

namespace workspace::vael::dock {

// What the turn's activity line reads.
std::string activity_line(turn::Turn const& turn);

// The answer with every "**" taken out, so that bold marks are not copied.
std::string without_bold(std::string_view text);

// A small round button of a card's row of actions, and the row that holds them.
ui::icon_button::IconButton row_button(vorn::ElementId id, util::SharedString label, ui::icon::IconName icon, bool dark);
vorn::Div row();

}  // namespace workspace::vael::dock
