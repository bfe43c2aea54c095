#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a rewrite changed against the passage it was asked for: both texts cut into words, runs of
// white space and single other characters, aligned by their longest common subsequence, and the
// words the rewrite added marked in the paragraphs of the new text, ready to be drawn.
namespace assist::text_changes {

enum class TokenKind : std::uint8_t { Word, Space, Other };

// A piece of a text, borrowed from it.
struct Token {
    std::string_view text;
    std::size_t start = 0;  // byte offsets into the text
    std::size_t end = 0;
    TokenKind kind = TokenKind::Other;
};

enum class ChangeKind : std::uint8_t { Same = 0, Inserted = 1, Deleted = 2 };

struct Change {
    std::string text;
    ChangeKind kind = ChangeKind::Same;

    bool operator==(Change const&) const = default;
};

struct MarkedParagraph {
    std::string text;  // may hold single line feeds
    // The inserted runs: byte ranges into `text`, in order, not overlapping.
    std::vector<std::pair<std::size_t, std::size_t>> marks;

    bool operator==(MarkedParagraph const&) const = default;
};

// The alignment's table is at most this many cells; larger pairs of texts take the fallback.
inline constexpr std::size_t most_cells = 750'000;

// The tokens in order; their texts together are `text` again.
std::vector<Token> tokens(std::string_view text);

// Adds `text` to the last change when it is of the same kind, else as a new change; an empty text
// adds nothing.
void append(std::vector<Change>& changes, ChangeKind kind, std::string_view text);

// The changes from `selected` (trimmed first) to `version`: within each gap between aligned tokens
// the deletion comes before the insertion.
std::vector<Change> changes(std::string_view selected, std::string_view version);

// The new text's paragraphs (split at blank lines) with its inserted runs marked; deleted text is
// not shown.
std::vector<MarkedParagraph> paragraphs(std::vector<Change> const& changes);

}  // namespace assist::text_changes
