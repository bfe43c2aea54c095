#pragma once

#include <cstdint>

#include "editor/paste/edit.h"

namespace fuzz {

// Pastes into a small page chosen by `choice` and stops the program when an accepted paste is not
// a sound edit: its steps must replay onto the page it claims and its caret must lie in it.
void check_paste(std::uint8_t choice, editor::paste::Clipboard const& clipboard);

}  // namespace fuzz
