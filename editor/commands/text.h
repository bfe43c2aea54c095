#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/replace.h"
#include "editor/commands/edit.h"

// The elementary commands: typing, deleting, and building element nodes.
namespace editor::commands {

using document::Document;
using document::Position;
using document::ReplaceError;

// Replaces the selection with `text`, each inserted node carrying `marks`. Outside code blocks a
// line feed becomes a hard break and carriage returns at line ends are dropped; inside a code block
// the text keeps its line feeds and carries no marks.
[[nodiscard]] std::expected<Edit, ReplaceError> insert_text(Document const& doc, Position anchor, Position head,
                                              std::string_view text, document::MarkSet const& marks);

// Deletes from `from` to `to` (from < to); the caret lands at `from`.
[[nodiscard]] std::expected<Edit, ReplaceError> delete_range(Document const& doc, Position from, Position to);

// A transaction holding the deletion of the selection, or no step for a caret; callers add their
// own steps to it.
[[nodiscard]] std::expected<document::Transaction, ReplaceError> delete_selection(Document const& doc, Position anchor,
                                                                    Position head);

// An element of `kind` holding `children`, without marks; a schema refusal as a replace error.
[[nodiscard]] std::expected<document::Node, ReplaceError> element(document::NodeKind kind, std::vector<document::Node> children);

}  // namespace editor::commands
