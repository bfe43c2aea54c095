#pragma once

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "document/mark.h"
#include "document/replace.h"
#include "editor/commands/edit.h"

// After Markdown is pasted as blocks, inline Markdown left as literal characters (emphasis,
// backticks, highlights) and bare addresses become marks: delimiters go, the text between is marked.
namespace editor::paste::rules {

// Whitespace as the paste rules see it (U+FEFF counts, U+0085 does not).
bool is_paste_whitespace(char32_t c);

// A text's characters with the running UTF-16 offsets before each (one more entry than characters).
struct Characters {
    std::vector<char32_t> chars;
    std::vector<std::size_t> offsets;

    static Characters of(std::string_view text);
    std::size_t size() const { return chars.size(); }
    // Whether `delimiter` (in full) follows a run of paste whitespace that starts at `index`.
    bool spaced_delimiter(std::size_t index, std::u32string_view delimiter) const;
};

enum class RuleKind { InlineCode, Delimited, Links };

struct PasteRule {
    RuleKind kind;
    bool refused_over_code;
    std::u32string_view delimiter;
    std::vector<document::Mark> marks;
};

// The ten rules in the order they run.
std::vector<PasteRule> const& table();

// One match, in UTF-16 offsets of the searched text; `opening` and `content` relative to `start`.
struct Found {
    std::vector<document::Mark> marks;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t opening = 0;
    std::uint64_t content = 0;
    std::uint64_t content_len = 0;
};

// The matches of one rule in a text, left to right.
std::vector<Found> matches(PasteRule const& rule, std::string_view text);
// The link rule's matches: web and e-mail addresses that may be stored as links.
std::vector<Found> find(std::string_view text);

// Runs the rules over the pasted range from `from` to the edit's head, rewriting the edit in
// place. On an error the edit must not be applied.
[[nodiscard]] std::expected<void, document::ReplaceError> apply(commands::Edit& edit, document::Position from);

}  // namespace editor::paste::rules
