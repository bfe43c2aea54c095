#pragma once

#include <string_view>

#include "editor/blocks.h"
#include "editor/tests/notation.h"

namespace editor::notation {

// The blocks the editor keeps for a page written in the notation.
inline blocks::Blocks blocks_of(std::string_view notation)
{
    blocks::Blocks blocks;
    blocks.update(doc(notation).root());
    return blocks;
}

}  // namespace editor::notation
