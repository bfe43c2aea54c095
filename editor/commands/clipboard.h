#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>

#include "document/document.h"
#include "document/replace.h"
#include "document/slice.h"
#include "editor/commands/edit.h"

// Copying a selection as a document slice, and pasting slices and whole blocks back.
namespace editor::commands::clipboard {

using document::Node;
using document::Position;
using document::ReplaceError;

// The slice to copy for a range. Items copied out of one list carry that list around them, so a
// paste keeps their kind and numbering.
[[nodiscard]] std::expected<document::Slice, ReplaceError> copied_slice(document::Document const& doc, Position from, Position to);

// Inserts `slice` at `at`; the caret just after it, absent when it was not inserted (in a code
// block, or loose items that fit nowhere), or an error.
[[nodiscard]] std::expected<std::optional<Position>, ReplaceError> insert_slice(document::Transaction& transaction, Position at,
                                                                  document::Slice const& slice);

// Replaces the selection with whole blocks; absent inside a code block.
[[nodiscard]] std::expected<std::optional<Edit>, ReplaceError> paste_blocks(document::Document const& doc, Position anchor,
                                                              Position head, std::span<Node const> blocks);

// Inserts whole blocks at a position inside a textblock, splitting it when the position is inside
// its text; the caret after the inserted content.
[[nodiscard]] std::expected<Position, ReplaceError> insert_blocks(document::Transaction& transaction, Position at,
                                                    std::span<Node const> blocks);

}  // namespace editor::commands::clipboard

namespace editor::paste::slice_text {

// Appends the text of `nodes`: text as it is, nothing between blocks or for hard breaks.
void collect(std::span<document::Node const> nodes, std::string& out);

}  // namespace editor::paste::slice_text
