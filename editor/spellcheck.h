#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/text_index.h"
#include "spelling/spelling.h"
#include "util/shared_string.h"

// What the spell checker said about one block's text, kept with the block.
namespace editor::spellcheck {

struct Misspellings {
    enum class State : std::uint8_t {
        // Never checked.
        Unchecked,
        // Carried over from the block's previous text; to be checked again.
        Outdated,
        // The spell checker's answer for the current text.
        Checked,
    };

    State state = State::Unchecked;
    // Byte ranges of the block's text; empty while unchecked.
    std::vector<TextRange> ranges;

    // The ranges of `old_text` that still mark the same word in `new_text`: the bytes of the range
    // are the same in both, and so is the character after it (or both texts end there). A typo
    // stays underlined while the writer types elsewhere in its paragraph, and goes once the word
    // itself changes. Outdated with what survives, or unchecked when nothing does.
    static Misspellings outdated(std::string_view old_text, std::string_view new_text,
                                 std::vector<TextRange> const& ranges);

    friend bool operator==(Misspellings const&, Misspellings const&) = default;
};

// The spell checker the application started, as a global; absent when it could not start, and
// then nothing is checked or learned.
struct SpellChecker {
    spelling::Spelling spelling;
};

inline constexpr std::size_t batch_size = 32;

// A block to check: its index and its text as it was when the list was made.
struct Work {
    std::size_t block = 0;
    util::SharedString text;
};

}  // namespace editor::spellcheck
