#pragma once

#include <span>

#include "editor/blocks.h"

// Stepping the caret by one character, as the writer sees characters: whole grapheme clusters,
// from block to block, never onto a horizontal rule.
namespace editor::movement {

document::Position next_character(std::span<blocks::Block const> blocks, document::Position position);
document::Position previous_character(std::span<blocks::Block const> blocks, document::Position position);

}  // namespace editor::movement
