#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/mark.h"
#include "document/node.h"
#include "document/transaction.h"
#include "editor/agent/error.h"

// The pieces every companion edit of quoted text shares: what old and new text have in common at
// their ends, the marks a range carries, and the one step that puts text over a range.
namespace editor::agent {

// One rewrite the companion asks for: the quoted passage, where it starts when the companion says,
// and its new text ("\n" separates lines, "\n\n" paragraphs).
struct PassageEdit {
    std::optional<document::Position> at;
    std::string passage;
    std::string replacement;
};

}  // namespace editor::agent

namespace editor::agent::rewrite {

// What two strings share at their ends, in bytes and UTF-16 units; the suffix is taken from what
// follows the prefix, so the two never overlap.
struct SharedEnds {
    std::size_t prefix_bytes = 0;
    std::size_t prefix_units = 0;
    std::size_t suffix_bytes = 0;
    std::size_t suffix_units = 0;

    static SharedEnds of(std::string_view old_text, std::string_view new_text);
    friend bool operator==(SharedEnds, SharedEnds) = default;
};

namespace text_marks {

// Appends the marks of every text node of `node` (content starting at `content_start`) that
// overlaps from..to; an empty range collects the text node strictly around its position.
void visit(document::Node const& node, document::Position content_start, document::Position from,
           document::Position to, std::vector<document::MarkSet>& list);

}  // namespace text_marks

// Adds the step that replaces from..to with `text` carrying `marks`.
[[nodiscard]] std::expected<void, AgentError> replace_with_text(document::Transaction& transaction, document::Position from,
                                                  document::Position to, std::string_view text,
                                                  document::MarkSet const& marks);

// The inline content of `text`: text nodes carrying `marks`, a hard break for every line feed.
std::vector<document::Node> lines(std::string_view text, document::MarkSet const& marks);

// Rewrites one found passage inside the change's transaction.
[[nodiscard]] std::expected<void, AgentError> rewrite_match(document::Transaction& transaction, document::Position from,
                                              document::Position to, PassageEdit const& edit);

}  // namespace editor::agent::rewrite
