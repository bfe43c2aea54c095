// A node's text as AT-SPI reads it: character offsets, slices and boundaries.

#include "vorn_linux/a11y/atspi_text.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include "util/utf8.h"

namespace vorn_linux::atspi {

namespace {

// Maps character offsets in UTF-8 text to bytes and finds the characters, words, sentences and
// lines around an offset. A NodeText repairs and counts its text once; its unit methods turn an
// offset into a byte, look for a boundary on either side and turn the results back into
// characters. Words and sentences come from an ICU break iterator run over one line. For long
// texts window_around cuts out the nearby paragraphs, and drawn_line answers from the owner's
// layout instead of from line feeds.
struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
struct TextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

// ICU gives spaces and punctuation a rule status below this limit, letters and numbers one at or
// above it.
bool is_word_status(std::int32_t status) { return status >= UBRK_WORD_NONE_LIMIT; }

// The boundaries of `unit` within `segment` (byte offsets from the text's start, `from` first and
// the segment's end last).
std::vector<std::size_t> segment_boundaries(std::string_view segment, std::size_t from, TextUnit unit)
{
    std::vector<std::size_t> found{from};
    UErrorCode status = U_ZERO_ERROR;
    bool const words = unit == TextUnit::WordStart || unit == TextUnit::WordEnd;
    // Over a UTF-8 UText the iterator's positions are byte offsets, so they add straight onto
    // `from`.
    std::unique_ptr<UText, TextCloser> text(
        utext_openUTF8(nullptr, segment.data(), static_cast<std::int64_t>(segment.size()), &status));
    // ICU calls do nothing once the status holds a failure, so the failure check below covers all
    // three. Declared after the text, the iterator closes before it.
    std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator(
        ubrk_open(words ? UBRK_WORD : UBRK_SENTENCE, "", nullptr, 0, &status));
    if (U_SUCCESS(status)) {
        ubrk_setUText(iterator.get(), text.get(), &status);
    }
    if (U_FAILURE(status)) {
        found.push_back(from + segment.size());
        return found;
    }
    std::int32_t previous = 0;
    for (std::int32_t at = ubrk_next(iterator.get()); at != UBRK_DONE; at = ubrk_next(iterator.get())) {
        if (!words) {
            // Both sentence units get the same boundaries, since one sentence ends where the next
            // starts.
            found.push_back(from + static_cast<std::size_t>(at));
        } else if (is_word_status(ubrk_getRuleStatus(iterator.get()))) {
            // A word segment ends here: its start is a word start, this a word end.
            found.push_back(from + static_cast<std::size_t>(unit == TextUnit::WordStart ? previous : at));
        }
        previous = at;
    }
    found.push_back(from + segment.size());
    // For "hi you" and a line feed, from 0, word starts come to 0, 0, 3, 7 and word ends to 0, 2,
    // 6, 7. Duplicates go, and the callers' binary search needs the ascending order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace

std::optional<TextUnit> unit_of_granularity(std::uint32_t granularity)
{
    switch (granularity) {
    case 0: return TextUnit::Char;
    case 1: return TextUnit::WordStart;
    case 2: return TextUnit::SentenceStart;
    // A paragraph is what a hard line break ends, and so is a line where its owner does not say
    // where it draws its lines.
    case 3:
    case 4: return TextUnit::LineStart;
    default: return std::nullopt;
    }
}

std::optional<TextUnit> unit_of_boundary(std::uint32_t boundary)
{
    if (boundary > static_cast<std::uint32_t>(TextUnit::LineEnd)) {
        return std::nullopt;
    }
    // The number is the enumerator's position, 0 for Char to 6 for LineEnd, so reordering TextUnit
    // would change what a client gets.
    return static_cast<TextUnit>(boundary);
}

// Counts the bytes that begin a character: "aéb" has four bytes and three characters. In pure
// ASCII offsets and bytes are equal, so the conversions need no walk.
NodeText::NodeText(std::string_view text) : text_(util::utf8::lossy(text))
{
    for (std::size_t i = 0; i < text_.size(); ++i) {
        auto const byte = static_cast<unsigned char>(text_[i]);
        ascii_ = ascii_ && byte < 0x80;
        char_count_ += util::utf8::is_boundary(byte) ? 1 : 0;
    }
}

// Steps over whole characters, so the cost grows with the offset: in "aéb" offset 2 is byte 3. An
// offset past the end gives the text's size.
std::size_t NodeText::byte_of(std::size_t offset) const
{
    if (ascii_) {
        return std::min(offset, text_.size());
    }
    std::size_t byte = 0;
    for (std::size_t i = 0; i < offset && byte < text_.size(); ++i) {
        byte += util::utf8::char_bytes(static_cast<unsigned char>(text_[byte]));
    }
    return std::min(byte, text_.size());
}

// Counts the characters that begin before `byte`, so a byte inside a character gives the offset
// after it: byte 2 of "aéb" gives 2.
std::size_t NodeText::char_of(std::size_t byte) const
{
    byte = std::min(byte, text_.size());
    if (ascii_) {
        return byte;
    }
    std::size_t chars = 0;
    for (std::size_t i = 0; i < byte; ++i) {
        chars += util::utf8::is_boundary(static_cast<unsigned char>(text_[i])) ? 1 : 0;
    }
    return chars;
}

std::string NodeText::slice(CharRange range) const
{
    std::size_t const from = byte_of(range.start);
    // A reversed range becomes empty here, which keeps the subtraction below from wrapping around.
    std::size_t const to = byte_of(std::max(range.start, range.end));
    return text_.substr(from, to - from);
}

std::optional<char32_t> NodeText::char_at(std::size_t offset) const
{
    if (offset >= char_count_) {
        return std::nullopt;
    }
    return util::utf8::decode_lossy(text_, byte_of(offset)).c;
}

std::size_t NodeText::boundary_at_or_before(std::size_t byte, TextUnit unit) const
{
    std::string_view const text = text_;
    // Searching from before `byte` keeps a line feed in the line it ends: in "ab\ncd" byte 2 has
    // line start 0, byte 3 has 3.
    std::size_t const line_start = byte == 0 ? 0 : text.rfind('\n', byte - 1) + 1;  // npos + 1 is 0
    switch (unit) {
    case TextUnit::Char: return byte;
    case TextUnit::LineStart: return line_start;
    case TextUnit::LineEnd: {
        std::size_t const newline = text.rfind('\n', byte);
        return newline == std::string_view::npos ? 0 : newline;
    }
    default: break;
    }
    std::size_t const newline = text.find('\n', byte);
    std::size_t const line_end = newline == std::string_view::npos ? text.size() : newline + 1;
    auto const found = segment_boundaries(text.substr(line_start, line_end - line_start), line_start, unit);
    auto const after = std::upper_bound(found.begin(), found.end(), byte);
    return after == found.begin() ? line_start : *(after - 1);
}

std::size_t NodeText::boundary_after(std::size_t byte, TextUnit unit) const
{
    std::string_view const text = text_;
    if (byte >= text.size()) {
        return text.size();
    }
    std::size_t const newline = text.find('\n', byte);
    switch (unit) {
    case TextUnit::Char: return byte + util::utf8::char_bytes(static_cast<unsigned char>(text[byte]));
    case TextUnit::LineStart: return newline == std::string_view::npos ? text.size() : newline + 1;
    case TextUnit::LineEnd: {
        // Skips a line feed at `byte`, which opens this unit and must not also end it. In
        // "ab\ncd\n" offsets 2 to 4 give the unit 2 to 5.
        std::size_t const next = text.find('\n', byte + 1);
        return next == std::string_view::npos ? text.size() : next;
    }
    default: break;
    }
    std::size_t const line_start = byte == 0 ? 0 : text.rfind('\n', byte - 1) + 1;
    std::size_t const line_end = newline == std::string_view::npos ? text.size() : newline + 1;
    auto const found = segment_boundaries(text.substr(line_start, line_end - line_start), line_start, unit);
    auto const after = std::upper_bound(found.begin(), found.end(), byte);
    return after == found.end() ? line_end : *after;
}

CharRange NodeText::unit_at(std::size_t offset, TextUnit unit) const
{
    if (offset >= char_count_) {
        return {char_count_, char_count_};
    }
    std::size_t const byte = byte_of(offset);
    return {char_of(boundary_at_or_before(byte, unit)), char_of(boundary_after(byte, unit))};
}

CharRange NodeText::unit_before(std::size_t offset, TextUnit unit) const
{
    CharRange const at = unit_at(offset, unit);
    if (at.start == 0) {
        return {0, 0};
    }
    // The character before this unit lies in the previous one, which ends at at.start. At the end
    // of "hi you" (offset 6) the WordStart unit before is 3 to 6.
    std::size_t const previous = byte_of(at.start - 1);
    return {char_of(boundary_at_or_before(previous, unit)), at.start};
}

CharRange NodeText::unit_after(std::size_t offset, TextUnit unit) const
{
    CharRange const at = unit_at(offset, unit);
    if (at.end >= char_count_) {
        return {char_count_, char_count_};
    }
    return {at.end, char_of(boundary_after(byte_of(at.end), unit))};
}

TextWindow window_around(vorn::A11yText const& text, std::size_t offset)
{
    if (text.paragraph_count() == 0) {
        return {NodeText(""), 0};
    }
    // A unit at the offset can end where the next paragraph ends (a line from a line feed to the
    // next), so the units before and after it reach two paragraphs out; the line feeds on either
    // side of those belong to the window too.
    std::size_t const at = text.paragraph_at(offset);
    // Compared before subtracting because the index is unsigned. Of ten paragraphs, index 5 gives
    // 3 to 7.
    std::size_t const first = at < 2 ? 0 : at - 2;
    std::size_t const last = std::min(at + 2, text.paragraph_count() - 1);
    // Without the line feed in front, a LineEnd unit in the first paragraph would begin after it
    // instead of on it.
    std::size_t const start = first == 0 ? 0 : text.paragraph_start(first) - 1;
    std::size_t const end = last + 1 < text.paragraph_count() ? text.paragraph_end(last) + 1 : text.char_count();
    return {NodeText(text.slice(start, end)), start};
}

namespace {

// Lines as their owner drew them, each from its first character to the next line's, a line feed
// ending a paragraph belonging to the line before it.
class DrawnLines {
public:
    DrawnLines(vorn::A11yTextLayout const& layout, vorn::A11yText const& text) : layout_(layout), text_(text) {}

    std::optional<vorn::A11yTextRange> at(std::size_t offset) const { return layout_.line_at(offset); }
    // Where the line after `line` starts.
    std::size_t next_start(vorn::A11yTextRange line) const
    {
        // If "one two\nx" is drawn as 0 to 4 and 4 to 7, the line after the first starts at 4 (a
        // wrap) and the one after the second at 8, past the line feed.
        return line.end < text_.char_count() && text_.slice(line.end, line.end + 1) == "\n" ? line.end + 1 : line.end;
    }
    std::optional<CharRange> start_unit(std::size_t offset) const
    {
        auto const line = at(offset);
        return line ? std::optional(CharRange{line->start, next_start(*line)}) : std::nullopt;
    }
    std::optional<CharRange> end_unit(std::size_t offset) const
    {
        auto const line = at(offset);
        if (!line) {
            return std::nullopt;
        }
        if (line->start == 0) {
            return CharRange{0, line->end};
        }
        // The character before the line belongs to the line above, whose end is where this unit
        // starts.
        auto const before = at(line->start - 1);
        return before ? std::optional(CharRange{before->end, line->end}) : std::nullopt;
    }
    std::size_t count() const { return text_.char_count(); }

private:
    // Both are borrowed, so a DrawnLines must not outlive the layout and text it was made from.
    vorn::A11yTextLayout const& layout_;
    vorn::A11yText const& text_;
};

}  // namespace

std::optional<CharRange> drawn_line(vorn::A11yTextLayout const& layout, vorn::A11yText const& text,
                                    std::size_t offset, TextUnit unit, Around around)
{
    DrawnLines const lines(layout, text);
    // Any unit but LineStart is treated as LineEnd, so callers should pass one of those two.
    bool const starts = unit == TextUnit::LineStart;
    auto const unit_at = [&](std::size_t at) { return starts ? lines.start_unit(at) : lines.end_unit(at); };
    auto const line = lines.at(offset);
    if (!line) {
        return std::nullopt;
    }
    switch (around) {
    case Around::At: return unit_at(offset);
    case Around::Before: return line->start == 0 ? std::optional(CharRange{0, 0}) : unit_at(line->start - 1);
    case Around::After: {
        std::size_t const next = lines.next_start(*line);
        return next >= lines.count() ? std::optional(CharRange{lines.count(), lines.count()}) : unit_at(next);
    }
    }
    return std::nullopt;
}

}  // namespace vorn_linux::atspi
