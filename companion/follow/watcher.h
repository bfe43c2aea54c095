#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/position.h"

// What reading along sees of the writer's place in the followed page, and when a paragraph the
// writer finished goes to be read.
namespace workspace::vael::follow::watcher {

// The top-level block holding the caret, with the page it belongs to.
struct WriterBlock {
    std::string project_id;
    std::string page_id;
    std::string text;
    std::uint64_t index = 0;  // among the document's top-level blocks, from 0
    std::uint64_t count = 0;  // top-level blocks in the document
    document::Position from = 0;
    document::Position to = 0;
    bool is_paragraph = false;
    bool operator==(WriterBlock const&) const = default;
    [[nodiscard]] bool same_page(WriterBlock const& other) const { return project_id == other.project_id && page_id == other.page_id; }
};

// A paragraph handed on for reading, with the page text before it.
struct FinishedParagraph {
    std::string project_id;
    std::string page_id;
    std::string text;    // trimmed
    std::string before;  // at most the last `before_limit` characters
    bool operator==(FinishedParagraph const&) const = default;
};

inline constexpr std::size_t handed_limit = 200;
inline constexpr std::size_t min_words = 8;
inline constexpr std::size_t max_chars = 4'000;
inline constexpr std::size_t before_limit = 12'000;

struct ParagraphWatcher {
    // Page id, "\n" and trimmed text of each paragraph handed on, oldest first.
    std::deque<std::string> handed;
    std::optional<WriterBlock> last;
    std::optional<WriterBlock> pending;  // its text ended a sentence; waiting for the pause
    bool typed = false;                  // the caret's block changed since the caret came into it

    // The paragraph at top-level `index` when it is worth reading and was not handed on before
    // on that page; `block` gives the ids.
    std::optional<FinishedParagraph> hand_on(WriterBlock const& block, std::uint64_t index, document::Document const& document);
};

// The number of characters (Unicode scalar values) of the text.
std::size_t characters(std::string_view text);

// The trimmed text ends with a full stop, "!", "?" or an ellipsis, before any closing quotes,
// parentheses and brackets.
bool ends_sentence(std::string_view text);

}  // namespace workspace::vael::follow::watcher
