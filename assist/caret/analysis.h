#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assist/caret/pattern.h"
#include "document/node.h"
#include "document/position.h"

// What the page says around the caret, read from one immutable snapshot of its document: the kind
// of place the caret is in, the characters beside it, its sentence and paragraph, and what was
// written before it. Pure: nothing here changes or keeps anything. Lengths and offsets are UTF-16
// units, as the document model counts text.
namespace assist::caret::analysis {

// "***", "---", "~~~~", "####", or two empty lines.
pattern::Pattern const& scene_break();

enum class CharClass : std::uint8_t { Start, End, Word, Space, Punct, Quote, LineBreak, Other };
std::string_view wire_name(CharClass value);

// What lies right beside a position.
struct BoundaryContext {
    std::string char_before;
    std::string char_after;
    bool inside_word = false;
    bool between_words = false;
    bool sentence_boundary = false;
    bool paragraph_boundary = false;
    bool after_sentence_punctuation = false;
    bool before_sentence_start = false;
    CharClass left_class = CharClass::Start;
    CharClass right_class = CharClass::End;

    bool operator==(BoundaryContext const&) const = default;
};

enum class PositionType : std::uint8_t {
    EmptyDocument = 0,
    SceneBreak = 1,
    PageEnd = 2,
    InsideDialogue = 3,
    AfterDialogue = 4,
    BeforeDialogue = 5,
    AfterDialogueParagraph = 6,
    EmptyParagraph = 7,
    ParagraphStart = 8,
    ParagraphEnd = 9,
    DialogueParagraphEnd = 10,
    SentenceStart = 11,
    SentenceEnd = 12,
    SentenceMiddle = 13,
    ParagraphMiddle = 14,
};
std::string_view wire_name(PositionType value);

struct Place {
    // Empty when the caret is in no paragraph (a heading, a list's textblock that is no paragraph).
    std::string current_paragraph;
    BoundaryContext boundary_context;
    std::size_t cursor_offset_in_paragraph = 0;
    PositionType position_type = PositionType::EmptyDocument;

    bool operator==(Place const&) const = default;
};

// The last paragraphs before the caret, at most 3 and 1000 words, oldest first.
struct PreviousContext {
    std::vector<std::string> paragraphs;
    std::string context_text;
    std::size_t paragraph_count = 0;
    std::size_t word_count = 0;

    bool operator==(PreviousContext const&) const = default;
};

// A node's plain text: text as it is, a hard break as a line feed, nothing between blocks.
std::string text_content(document::Node const& node);

// The class of the first character of `character`, `fallback` for an empty one.
CharClass classify(std::string_view character, CharClass fallback);

// A read-only view of one snapshot of the page.
class Reader {
public:
    explicit Reader(document::Node root) : root_(std::move(root)) {}

    document::Node const& root() const { return root_; }
    std::size_t content_size() const { return root_->content_size(); }

    // The text from `from` to `to` with line feeds between blocks and for leaves, widened by one
    // position at an end that falls inside a character; empty when it cannot be read.
    std::string read(document::Position from, document::Position to) const;
    // The page's text up to `position`.
    std::string text(document::Position position) const;
    // The character that begins at `position`; empty at a block boundary, a hard break or the end.
    std::string char_at(std::optional<document::Position> position) const;
    std::optional<std::string> paragraph(document::Position position) const;
    // Whether no text node holds anything but white space.
    bool is_empty() const;
    bool near_scene_break(document::Position position) const;
    std::optional<BoundaryContext> boundary_context(document::Position position) const;
    PreviousContext previous_context(document::Position position) const;

private:
    document::Node root_;
};

// The caret's place; none when the position does not resolve.
std::optional<Place> place(Reader const& reader, document::Position position);

// Whether a continuation at `position` would break into the writing: the caret stands inside a
// word, or mid-sentence (or mid-speech) after a comma, a colon or a dash with more of the
// paragraph after it. False where the position does not resolve.
bool interrupts(Reader const& reader, document::Position position);

// Where the caret stands in the page as a whole.
struct PositionMetadata {
    bool is_near_page_end = false;
    bool is_near_scene_break = false;
};

// Everything the service is told of one caret, named by the keys it is sent under.
struct CursorAnalysis {
    Place place;
    std::string current_sentence;
    PreviousContext previous_context;
    std::string preceding_text;
    std::string following_snippet;
    std::size_t cursor_position = 0;
    std::size_t cursor_offset_in_sentence = 0;
    std::size_t total_document_length = 0;
    // The previous context's words and the caret's paragraph's: that paragraph is counted twice,
    // as the service reads this figure.
    std::size_t context_word_count = 0;
    PositionMetadata position_metadata;
    bool is_empty_document = false;
};

CursorAnalysis analyze(Reader const& reader, Place place, document::Position position);

// The writing before the caret cut to about 1000 words, from the raw text up to it.
std::string preceding_text(std::string_view raw);
// At most 500 units of the writing after the caret, ended where a sentence, a quote or a word does.
std::string following_snippet(std::string_view raw);

}  // namespace assist::caret::analysis
