#pragma once

#include <cstdint>
#include <expected>
#include <optional>

#include "document/document.h"
#include "document/replace.h"
#include "editor/commands/edit.h"

// Block formatting: quotes, alignment, and switching textblocks between paragraph, heading and code.
// Each answers nothing to do (absent), an edit, or an error.
namespace editor::commands::formatting {

using Result = MaybeEdit;

// The alignment a paragraph or heading carries on into a block made from it; left for others.
document::TextAlign alignment_of(document::Node const& block);

[[nodiscard]] Result toggle_quote(document::Document const& doc, document::Position anchor, document::Position head);

[[nodiscard]] Result set_alignment(document::Document const& doc, document::Position anchor, document::Position head,
                     document::TextAlign alignment);

enum class TextblockKind { Paragraph, Heading, CodeBlock };

[[nodiscard]] Result toggle_textblock_kind(document::Document const& doc, document::Position anchor, document::Position head,
                             TextblockKind target, std::uint8_t heading_level);

}  // namespace editor::commands::formatting
