#pragma once

#include <string>
#include <vector>

#include "document/node.h"
#include "document/position.h"

namespace editor::blocks {

enum class BlockKind { Paragraph, Heading, CodeBlock, HorizontalRule };

// One laid-out block of the editor: its node, where its content starts, and its text with one
// UTF-16 code unit per content position (a hard break reads as a line feed). A horizontal rule
// holds no caret position.
struct Block {
    document::Node node;
    document::Position start = 0;
    std::string text;
    BlockKind kind = BlockKind::Paragraph;
};

}  // namespace editor::blocks
