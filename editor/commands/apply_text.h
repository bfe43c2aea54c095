#pragma once

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/replace.h"
#include "editor/commands/edit.h"

// Replacing a stretch of the page with plain text from elsewhere (a check's fix, a chat proposal,
// a rewrite), so that it sits as if typed there.
namespace editor::commands::apply_text {

// The range's text as the editor's commands compare it: blocks joined by two line feeds, every
// leaf as U+FFFC.
[[nodiscard]] std::expected<std::string, document::PositionError> current_text(document::Document const& doc,
                                                                 document::Position from, document::Position to);

// Replaces the range with `text`, keeping a separating space at either end where the range had
// one, and splitting paragraphs at blank lines when the range crosses blocks. Absent when the page
// already holds that text.
[[nodiscard]] std::expected<std::optional<Edit>, document::ReplaceError> apply_text(document::Document const& doc,
                                                                      document::Position from, document::Position to,
                                                                      std::string_view text);

// Replaces the range with a proposal's text: blank lines split paragraphs, other line feeds
// become hard breaks.
[[nodiscard]] std::expected<Edit, document::ReplaceError> apply_proposed_text(document::Document const& doc, document::Position from,
                                                                document::Position to, std::string_view text);

}  // namespace editor::commands::apply_text

namespace editor::commands::proposal {

[[nodiscard]] std::expected<std::optional<Edit>, document::ReplaceError> replace_range(document::Document const& doc,
                                                                         document::Position from,
                                                                         document::Position to, std::string_view text);

[[nodiscard]] std::expected<Edit, document::ReplaceError> insert_after_block(document::Document const& doc, document::Position at,
                                                               std::string_view text);

// The text as left-aligned paragraphs, each text node carrying `marks`; at least one paragraph.
[[nodiscard]] std::expected<std::vector<document::Node>, document::ReplaceError> paragraphs(std::string_view text,
                                                                              document::MarkSet const& marks);

// The text style of the text around the range: empty, or the one text style found there.
document::MarkSet text_style_around(document::Document const& doc, document::Position from, document::Position to);

}  // namespace editor::commands::proposal
