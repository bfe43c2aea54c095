// The editing state both text inputs share: text, selection, composition and masking.

#include "ui/text_editing/content.h"

#include <algorithm>
#include <string>

#include <unicode/uchar.h>

#include "util/graphemes.h"
#include "util/utf8.h"

namespace ui::text_editing::content {

namespace {

// The offset clamped to the text and moved back to the start of the character it falls in.
std::size_t clamp_offset(std::string_view text, std::size_t pos)
{
    // The clamp must come first so that the walk back starts inside the text. It ends at the
    // latest at 0, which is a boundary: offset 1 in the two-byte "é" becomes 0.
    pos = std::min(pos, text.size());
    while (!util::utf8::is_char_boundary(text, pos)) {
        --pos;
    }
    return pos;
}

// The line-break rule: an area turns CR LF and lone CR into LF, a field drops CR and LF.
std::string normalise_breaks(std::string_view text, bool multi_line)
{
    // "a\r\nb\rc" becomes "a\nb\nc" in an area and "abc" in a field. The result is never longer
    // than the input, so one reservation is enough.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (c == '\r') {
            if (multi_line) {
                out.push_back('\n');
                // Takes the LF of a CR LF pair along with its CR; otherwise the pair would give
                // two breaks.
                if (i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;
                }
            }
        } else if (c == '\n') {
            if (multi_line) {
                out.push_back('\n');
            }
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The byte offset within `text` of a UTF-16 offset, when it falls exactly on a scalar boundary.
std::optional<std::size_t> byte_of_utf16(std::string_view text, std::size_t units)
{
    // Steps over whole characters until the count reaches `units`. In "a😀b" 3 units give byte 5,
    // while 2 fall inside the surrogate pair: the count jumps from 1 to 3 and there is no result.
    // An offset past the end has none either.
    std::size_t byte = 0;
    std::size_t counted = 0;
    while (counted < units && byte < text.size()) {
        auto const decoded = util::utf8::decode_lossy(text, byte);
        counted += util::utf8::utf16_units(decoded.c);
        byte += decoded.len;
    }
    if (counted == units) {
        return byte;
    }
    return std::nullopt;
}

}  // namespace

bool is_valid_offset(std::string_view text, std::size_t pos) { return util::utf8::is_char_boundary(text, pos); }

std::size_t scalar_count(std::string_view text)
{
    // Counts the bytes that start a character, which in valid UTF-8 is the number of scalars. A
    // letter with a separate combining mark counts as two.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return util::utf8::is_boundary(static_cast<unsigned char>(c));
    }));
}

// `start` may lie after `end`: the anchor stays where the selection began and the head is the
// caret, so a backward selection keeps its direction. Selecting also ends a composition, which is
// why `compose` sets its mark last.
void Content::select(std::size_t start, std::size_t end)
{
    anchor = clamp_offset(text.view(), start);
    head = clamp_offset(text.view(), end);
    marked_range.reset();
}

void Content::replace(std::size_t start, std::size_t end, std::string_view inserted)
{
    std::string_view const old = text.view();
    // An owner's range that breaks the rule is clamped rather than trusted: slicing inside a
    // character would leave malformed text behind.
    start = clamp_offset(old, start);
    end = clamp_offset(old, end);
    if (start > end) {
        std::swap(start, end);
    }
    // Pasted or typed bytes that are not UTF-8 would break every offset rule: repair them.
    std::string const incoming =
        normalise_breaks(util::utf8::is_valid(inserted) ? inserted : std::string_view(util::utf8::lossy(inserted)),
                         multi_line);
    // `old` is a view of `text`, so all the pieces are copied into `next` before `text` is
    // assigned.
    std::string next;
    next.reserve(old.size() - (end - start) + incoming.size());
    next.append(old.substr(0, start)).append(incoming).append(old.substr(end));
    text = util::SharedString(next);
    // Must follow the new `text`, because the mask is built from its length.
    display_text = masked();
    // Uses the repaired and normalised length, which can differ from that of `inserted`.
    std::size_t const caret = start + incoming.size();
    select(caret, caret);
}

void Content::compose(std::size_t start, std::size_t end, std::string_view inserted, std::optional<Range> selected)
{
    // Clamped here as well as in `replace`, because the start that `replace` will really use is
    // needed below to find the inserted text.
    std::size_t const a = clamp_offset(text.view(), start);
    std::size_t const b = clamp_offset(text.view(), end);
    start = std::min(a, b);
    replace(start, std::max(a, b), inserted);
    // Measured from the caret that `replace` left, not from `inserted`: in an area "a\r\nb" put in
    // at 4 leaves the head at 7, so `n` is 3.
    std::size_t const n = head - start;
    std::string_view const insert = text.view().substr(start, n);
    // The selection is in UTF-16 units within the inserted text. An end that falls on no boundary
    // widens to the whole insertion: the start becomes 0 and the end `n`.
    if (selected) {
        anchor = start + byte_of_utf16(insert, selected->start).value_or(0);
        head = start + byte_of_utf16(insert, selected->end).value_or(n);
    }
    // An empty insertion cancels the composition, since `replace` has already cleared the mark.
    if (n > 0) {
        marked_range = Range{start, start + n};
    }
}

// Returns the longest prefix of `incoming` that keeps the text within `limit` scalars once the
// range is gone. With a limit of 10, nine scalars and two of them replaced, there is room for 3,
// so "hello" gives "hel". The result is a view into `incoming` and must not outlive it.
std::string_view Content::fitting(std::size_t start, std::size_t end, std::string_view incoming,
                                  std::optional<std::size_t> limit) const
{
    if (!limit) {
        return incoming;
    }
    std::string_view const current = text.view();
    std::size_t const count = scalar_count(current);
    std::size_t removed = 0;
    // A range that breaks the rules counts as removing nothing, which leaves less room rather than
    // too much.
    if (start <= end && end <= current.size() && is_valid_offset(current, start) && is_valid_offset(current, end)) {
        removed = scalar_count(current.substr(start, end - start));
    }
    // Tested before the subtraction below, which would wrap around for a text already over the
    // limit.
    if (count - removed >= *limit) {
        return {};
    }
    std::size_t room = *limit - (count - removed);
    std::size_t byte = 0;
    while (byte < incoming.size() && room > 0) {
        byte += util::utf8::decode_lossy(incoming, byte).len;
        --room;
    }
    return incoming.substr(0, byte);
}

util::SharedString Content::masked() const
{
    if (!hidden()) {
        return text;
    }
    std::string bullets;
    std::size_t const n = scalar_count(text.view());
    // The bullet takes three bytes in UTF-8; `shown_offset` relies on the same number.
    bullets.reserve(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        bullets.append("\u2022");
    }
    return util::SharedString(bullets);
}

Range Content::utf16_range(std::size_t start, std::size_t end) const
{
    std::string_view const t = text.view();
    auto convert = [&](std::size_t pos) {
        // An offset that is not on a boundary counts as the end of the text.
        return util::utf8::utf16_length(is_valid_offset(t, pos) ? t.substr(0, pos) : t);
    };
    return {convert(start), convert(end)};
}

Range Content::range_from_utf16(std::size_t start, std::size_t end) const
{
    std::string_view const t = text.view();
    auto convert = [&](std::size_t units) {
        if (auto exact = byte_of_utf16(t, units)) {
            return *exact;
        }
        // One unit back reaches the start of a character whose surrogate pair was split: in "a😀"
        // unit 2 has no byte, and unit 1 gives byte 1. Offsets further past the end fall through
        // to the text's size.
        if (units > 0) {
            if (auto earlier = byte_of_utf16(t, units - 1)) {
                return *earlier;
            }
        }
        return t.size();
    };
    std::size_t const a = convert(start);
    std::size_t const b = convert(end);
    return {std::min(a, b), std::max(a, b)};
}

std::size_t Content::next_character(std::size_t pos) const
{
    std::string_view const t = text.view();
    if (!is_valid_offset(t, pos) || pos == t.size()) {
        return t.size();
    }
    // Segmentation starts afresh at pos, so a step from between a letter and its mark covers the
    // mark alone.
    std::string_view const rest = t.substr(pos);
    return pos + util::graphemes::next(rest, 0);
}

std::size_t Content::previous_character(std::size_t pos) const
{
    std::string_view const t = text.view();
    if (pos == 0 || !is_valid_offset(t, pos)) {
        return 0;
    }
    // The text is cut at `pos`, so the cluster before the caret is found without regard to what
    // follows it.
    return util::graphemes::previous(t.substr(0, pos), pos);
}

std::size_t Content::next_word(std::size_t pos) const
{
    std::string_view const t = text.view();
    // A hidden text is treated as a single word, so word steps do not show where its words break.
    if (hidden()) {
        return t.size();
    }
    auto const bounds = util::graphemes::word_boundaries(t);
    // Finds the first word that ends after `pos`, passing over spaces and punctuation. In "foo,
    // bar", with boundaries 0, 3, 4, 5 and 8, position 1 gives 3 and position 3 gives 8.
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        if (bounds[i + 1] > pos && is_word(t.substr(bounds[i], bounds[i + 1] - bounds[i]))) {
            return bounds[i + 1];
        }
    }
    return t.size();
}

std::size_t Content::previous_word(std::size_t pos) const
{
    std::string_view const t = text.view();
    if (hidden()) {
        return 0;
    }
    auto const bounds = util::graphemes::word_boundaries(t);
    // The mirror of `next_word`: the last word that starts before `pos`, so in "foo, bar" 8 gives
    // 5 and 5 gives 0. The loop stops at 1 because each step also reads the boundary before it.
    for (std::size_t i = bounds.size(); i-- > 1;) {
        if (bounds[i - 1] < pos && is_word(t.substr(bounds[i - 1], bounds[i] - bounds[i - 1]))) {
            return bounds[i - 1];
        }
    }
    return 0;
}

// One letter or digit makes the whole segment a word; an empty segment, a space or a lone
// underscore is none. ASCII is decided without asking ICU.
bool is_word(std::string_view segment)
{
    for (std::size_t i = 0; i < segment.size();) {
        auto const decoded = util::utf8::decode_lossy(segment, i);
        i += decoded.len;
        char32_t const c = decoded.c;
        if (c < 0x80) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                return true;
            }
            continue;
        }
        auto const category = u_charType(static_cast<UChar32>(c));
        if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) || category == U_DECIMAL_DIGIT_NUMBER ||
            category == U_LETTER_NUMBER || category == U_OTHER_NUMBER) {
            return true;
        }
    }
    return false;
}

Range line_at(std::string_view text, std::size_t pos)
{
    if (!is_valid_offset(text, pos)) {
        return {0, text.size()};
    }
    // Searching from `pos - 1` makes a caret just before a break belong to the line it ends: in
    // "ab\ncd" 2 gives 0 to 2 and 3 gives 3 to 5. Position 0 is set apart because the subtraction
    // would wrap and search the whole text.
    std::size_t const before = pos == 0 ? std::string_view::npos : text.rfind('\n', pos - 1);
    std::size_t const start = before == std::string_view::npos ? 0 : before + 1;
    std::size_t const after = text.find('\n', pos);
    return {start, after == std::string_view::npos ? text.size() : after};
}

Range segment_at(std::string_view text, std::size_t pos)
{
    auto const bounds = util::graphemes::word_boundaries(text);
    // Skipping the first boundary ensures there is one before the match to start the segment; it
    // needs a list with at least one entry. In "foo, bar" 3 selects the comma, and 8, the end,
    // gives an empty range.
    auto const after = std::find_if(bounds.begin() + 1, bounds.end(), [&](std::size_t b) { return b > pos; });
    if (after == bounds.end()) {
        return {pos, pos};
    }
    return {*(after - 1), *after};
}

std::size_t shown_offset(Content const& content, std::size_t offset)
{
    if (!content.hidden()) {
        return offset;
    }
    std::string_view const text = content.text.view();
    if (!is_valid_offset(text, offset)) {
        return 0;
    }
    // Each hidden character is drawn as one three-byte bullet, so the offset after two characters
    // is 6, however many bytes they take in the real text.
    return 3 * scalar_count(text.substr(0, offset));
}

}  // namespace ui::text_editing::content
