#pragma once

// The pure parts of the caption: the line shown while the companion works, the card keys and
// what the answer's copy button carries.

#include <string>
#include <string_view>

#include "workspace/vael/turn.h"

namespace workspace::vael::dock {

// What the turn's activity line reads.
std::string activity_line(turn::Turn const& turn);

// The answer with every "**" taken out, so that bold marks are not copied.
std::string without_bold(std::string_view text);

}  // namespace workspace::vael::dock
