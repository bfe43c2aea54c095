#pragma once

// The text of a node as assistive technology reads it: offsets count characters (code points),
// ranges are cut out of the text rather than sent whole, and the boundaries of characters, words,
// sentences and lines are found around an offset.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/a11y/a11y_node.h"
#include "vorn/a11y/a11y_text.h"

namespace vorn_linux::atspi {

// The kinds of unit a client asks for around an offset: the newer granularities and the older
// boundary types, which say whether a unit runs from start to start or from end to end.
enum class TextUnit : std::uint8_t { Char, WordStart, WordEnd, SentenceStart, SentenceEnd, LineStart, LineEnd };

std::optional<TextUnit> unit_of_granularity(std::uint32_t granularity);
std::optional<TextUnit> unit_of_boundary(std::uint32_t boundary);

// A range of characters, end exclusive.
struct CharRange {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(CharRange const&, CharRange const&) = default;
};

// A node's text, repaired to valid UTF-8 once, with character offsets mapped to bytes.
class NodeText {
public:
    explicit NodeText(std::string_view text);

    std::string const& utf8() const { return text_; }
    std::size_t char_count() const { return char_count_; }
    // The byte where character `offset` starts (the end for `char_count()`).
    std::size_t byte_of(std::size_t offset) const;
    std::size_t char_of(std::size_t byte) const;
    std::string slice(CharRange range) const;
    std::optional<char32_t> char_at(std::size_t offset) const;

    // The unit containing `offset` (0..char_count); at the end of the text, the empty range there.
    CharRange unit_at(std::size_t offset, TextUnit unit) const;
    // The unit just before the one at `offset`, and the one just after it.
    CharRange unit_before(std::size_t offset, TextUnit unit) const;
    CharRange unit_after(std::size_t offset, TextUnit unit) const;

private:
    // The boundary at or before / after byte `byte` for `unit`, searching only the line around it:
    // no word or sentence runs across a line break.
    std::size_t boundary_at_or_before(std::size_t byte, TextUnit unit) const;
    std::size_t boundary_after(std::size_t byte, TextUnit unit) const;

    std::string text_;
    std::size_t char_count_ = 0;
    bool ascii_ = true;
};

// The paragraphs around an offset of a long text, as one `NodeText`: the paragraph holding it and
// two on each side, which is all that a unit at, before or after the offset can reach, since no
// unit runs across more than one line break. `start` is where the window starts in the text.
struct TextWindow {
    NodeText text;
    std::size_t start = 0;

    // A range of the window as a range of the whole text.
    CharRange in_text(CharRange range) const { return {range.start + start, range.end + start}; }
};
TextWindow window_around(vorn::A11yText const& text, std::size_t offset);

// Which unit around an offset a client asks for.
enum class Around : std::uint8_t { At, Before, After };

// A line unit of a text whose owner draws it in lines of its own (a paragraph wraps): a line runs
// from a drawn line's first character to the next one's (LineStart, the paragraph's line feed with
// it), or from the end of the line before to its own end (LineEnd). None when a line it needs is
// not laid out (scrolled away): the paragraph stands in for the line then.
std::optional<CharRange> drawn_line(vorn::A11yTextLayout const& layout, vorn::A11yText const& text,
                                    std::size_t offset, TextUnit unit, Around around);

}  // namespace vorn_linux::atspi
