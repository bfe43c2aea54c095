#pragma once

#include "document/document.h"
#include "editor/commands/edit.h"

namespace editor::commands {

// Whether every character under `node` carries a mark of `kind`: a text node by its marks, any
// other node by all its children, so hard breaks, rules and empty blocks never stand in the way
// of removing a mark.
bool every_character_has(document::Node const& node, document::MarkKind kind);

}  // namespace editor::commands

// The structural edits the keyboard makes, as commands over a document and a selection.
namespace editor::editing {

// Enter: a line feed in a code block; a new list item, or leaving the list from an empty last
// item; else the textblock split at the caret. The marks at the caret are kept for typing on.
[[nodiscard]] commands::MaybeEdit newline(document::Document const& doc, document::Position anchor, document::Position head);

// A scene break over the selection: before the textblock at its start, after it at its end (with a
// paragraph to write in unless a textblock follows), else splitting it.
[[nodiscard]] commands::MaybeEdit scene_break(document::Document const& doc, document::Position anchor, document::Position head);

// Nests the selected list items in the item before; nothing outside a list or on a first item.
[[nodiscard]] commands::MaybeEdit indent(document::Document const& doc, document::Position anchor, document::Position head);

// Whether the selection's ends lie in one list.
bool in_list(document::Document const& doc, document::Position anchor, document::Position head);

}  // namespace editor::editing
