#pragma once

#include <expected>

#include "document/replace.h"
#include "document/transaction.h"

// Web and e-mail addresses the writer finished typing become links.
namespace editor::autolink {

// Adds link steps to `working` for each address that its changed ranges finished: the last word
// before a separator the edit typed, or the last word of a block the edit split. Answers whether
// any link was added; an error leaves `working` with whatever steps it had taken.
[[nodiscard]] std::expected<bool, document::ReplaceError> complete(document::Transaction& working);

}  // namespace editor::autolink
