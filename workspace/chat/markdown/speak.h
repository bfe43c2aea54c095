#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workspace/chat/markdown/blocks.h"

// The sentences the chat's read-aloud speaks for an answer: the words of each text, never a link's
// destination, a list marker or a picture.
namespace workspace::chat::markdown {

// The words of `text` joined by single blanks, appended unless there are none.
void say(std::string_view text, std::vector<std::string>& sentences);

// The sentences of one block: one per paragraph, heading, code block and table cell.
void speak(Block const& block, std::vector<std::string>& sentences);

}  // namespace workspace::chat::markdown
