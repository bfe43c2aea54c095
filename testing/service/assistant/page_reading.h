#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/service/library.h"

// A page as the assistant reads it: its blocks, each paragraph's sentences, and where every
// sentence stands in the document model's position space, so that an edit proposal names the very
// range the editor holds.
namespace standin::assistant {

struct Sentence {
    std::string text;
    std::size_t from = 0;  // document positions
    std::size_t to = 0;
};

struct Block {
    bool heading = false;
    std::string text;
    std::vector<Sentence> sentences;
};

struct PageReading {
    std::string page_id;
    std::string title;
    std::uint32_t page_number = 0;
    std::uint64_t revision = 0;
    std::uint64_t words = 0;  // as the service counts them
    std::vector<Block> blocks;

    // The blocks that are paragraphs with text (headings aside).
    std::vector<Block const*> paragraphs() const;
    std::vector<Sentence const*> sentences() const;
    // The longest sentence by words (the first of equals); none on a page without sentences.
    Sentence const* longest_sentence() const;
};

// Reads the page with that number in the project; none when there is no such page or its content
// is no document.
std::optional<PageReading> read_page(Library& library, std::string_view project_id, std::uint32_t page_number);

// The page read from its stored content text alone.
std::optional<PageReading> read_content(std::string_view content_text);

// A quoted passage read as a page of that number: its blocks are the stretches between blank
// lines, its sentences placed from the passage's start; it has no id, title or revision.
PageReading read_passage(std::string_view text, std::uint32_t page_number);

// The sentences of a plain text, their positions counted in UTF-16 code units from its start.
std::vector<Sentence> sentences_in(std::string_view text);

// The words of a text, split at white space.
std::vector<std::string_view> words_of(std::string_view text);

// A word without the punctuation around it, in lower case.
std::string bare(std::string_view word);

// A count with its noun, plural unless it is one: "1 word", "3 words".
std::string counted(std::size_t count, std::string_view noun);

}  // namespace standin::assistant
