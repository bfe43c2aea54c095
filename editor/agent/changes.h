#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/transaction.h"
#include "editor/agent/error.h"
#include "editor/agent/format.h"
#include "editor/agent/passages.h"
#include "editor/agent/rewrite.h"
#include "editor/agent/write.h"
#include "editor/commands/edit.h"

// The companion's changes as pure functions of the page: each builds its whole transaction or
// refuses. The editor applies what they build; the fuzz target drives them over random pages.
namespace editor::agent {

struct Built {
    document::Transaction transaction;
    std::size_t count = 0;
};

// The chosen occurrences of `passage` replaced, keeping the formatting they carry.
[[nodiscard]] std::expected<Built, AgentError> replaced(document::Document const& doc, std::string_view passage,
                                          std::string_view replacement, bool whole_words,
                                          passages::OccurrenceChoice choice);

// The passages found and formatted; the count is the number of passages.
[[nodiscard]] std::expected<Built, AgentError> formatted(document::Document const& doc, std::vector<format::Passage> const& passages,
                                           format::PassageFormat const& format);

struct Rewritten {
    Built built;
    // After the later rewritten passage, on a caret place.
    document::Position caret = 0;
    // Each rewritten passage in the new page, for fresh ink.
    std::vector<document::Range> inked;
};

// The passages rewritten; none when there are no edits.
[[nodiscard]] std::expected<std::optional<Rewritten>, AgentError> rewritten(document::Document const& doc,
                                                              std::vector<PassageEdit> const& edits);

// The text written where the placement says, with the selection the writing leaves.
[[nodiscard]] std::expected<commands::Edit, AgentError> written(document::Document const& doc, document::Position anchor,
                                                  document::Position head, write::Placement placement,
                                                  std::optional<std::string_view> anchor_passage, std::string_view text);

}  // namespace editor::agent
