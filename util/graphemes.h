#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Extended grapheme clusters and word segments of UTF-8 text (ICU): what a writer sees as one
// character, and what a word step jumps over.
namespace util::graphemes {

// The byte offsets where clusters start, and the text's length at the end.
std::vector<std::size_t> boundaries(std::string_view text);

// The byte offsets of the word boundaries: words, and each run of spaces or punctuation between
// them, are segments. 0 first and the text's length last.
std::vector<std::size_t> word_boundaries(std::string_view text);

// The end of the cluster that starts at `byte` (the text's length at its end).
std::size_t next(std::string_view text, std::size_t byte);
// The start of the cluster that ends at `byte` (0 at the start).
std::size_t previous(std::string_view text, std::size_t byte);

}  // namespace util::graphemes
