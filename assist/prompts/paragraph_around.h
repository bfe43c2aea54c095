#pragma once

#include <optional>
#include <string>

#include "document/document.h"

namespace assist::prompts {

// The trimmed plain text of the innermost node that holds both `start` and `end` (start not after
// end), as the prompt request and the Ask card send it for context; none when the selection
// spans blocks or cannot be read (the latter logged).
std::optional<std::string> paragraph_around(document::Document const& document, document::Position start,
                                            document::Position end);

}  // namespace assist::prompts
