#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/node.h"
#include "editor/commands/edit.h"

// Markdown shortcuts typed into the page: block shortcuts at a textblock's start, and text closed
// by its delimiters becoming marked.
namespace editor::input_rules {

// The text of a textblock's inline content between two content offsets (UTF-16 units), every
// inline node that is not text standing as `placeholder` once, so that text offsets equal content
// offsets.
std::string textblock_text(document::Node const& textblock, std::size_t start, std::size_t end,
                           char32_t placeholder);

// The inner text of a span the text ends by closing with `delimiter`, when the character before
// the opening delimiter passes `before` (or the delimiter opens the text).
std::optional<std::string_view> delimited(std::string_view text, std::string_view delimiter,
                                          std::function<bool(char32_t)> const& before);

// The shortcut that ends at `caret` as an edit of its own; nothing when none ends there (or the
// caret is in code); a refusal when one matched but the page cannot take it.
[[nodiscard]] commands::MaybeEdit rule_at(document::Document const& doc, document::Position caret);

}  // namespace editor::input_rules
