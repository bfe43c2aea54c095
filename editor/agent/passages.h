#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "editor/agent/error.h"

// Finding the passages the companion quotes: it never addresses the page by position.
namespace editor::agent::passages {

// One textblock's text (hard breaks as "\n") and the position where its content starts.
struct TextRun {
    std::string text;
    document::Position start = 0;
};

// Which matches an edit targets.
struct OccurrenceChoice {
    enum class Kind { Unique, First, All, Nth };
    Kind kind = Kind::Unique;
    std::uint32_t n = 0;  // Nth: 1-based

    static OccurrenceChoice unique() { return {Kind::Unique}; }
    static OccurrenceChoice first() { return {Kind::First}; }
    static OccurrenceChoice all() { return {Kind::All}; }
    static OccurrenceChoice nth(std::uint32_t n) { return {Kind::Nth, n}; }
};

// Every occurrence of `passage` inside single textblocks, exact character for character, on
// grapheme boundaries, and with `whole_words` on word boundaries too.
std::vector<PassageMatch> find_exact(document::Document const& doc, std::string_view passage, bool whole_words);

// A quoted passage, possibly spanning top-level paragraphs separated by blank lines.
std::vector<PassageMatch> find_passage(document::Document const& doc, std::string_view passage);

[[nodiscard]] std::expected<std::vector<PassageMatch>, AgentError> select(std::vector<PassageMatch> matches,
                                                            std::string_view passage, OccurrenceChoice choice);

// The one match an edit of a single passage acts on: at `start` when given, else the only one.
[[nodiscard]] std::expected<PassageMatch, AgentError> placed(document::Document const& doc, std::string_view passage,
                                               std::optional<document::Position> start);

void text_runs(document::Node const& node, document::Position content_start, std::vector<TextRun>& out);
std::string textblock_text(document::Node const& textblock);

}  // namespace editor::agent::passages

namespace editor::agent {

// A node's plain text, with nothing between blocks or for hard breaks.
std::string text_content(document::Node const& node);

}  // namespace editor::agent
