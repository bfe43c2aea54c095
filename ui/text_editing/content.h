#pragma once

// The editing state that the single-line field and the multi-line area share: text, the text
// shown in its place, a selection kept as anchor and head, the range an input method composes,
// and the line-break and secret flags. It knows nothing of layout, focus, events or the
// clipboard; the inputs call it and then notify or emit themselves.
//
// Positions are byte offsets into the UTF-8 text on scalar-value boundaries; input methods count
// UTF-16 code units, and `utf16_range` / `range_from_utf16` translate.

#include <cstddef>
#include <optional>
#include <string_view>

#include "util/shared_string.h"

namespace ui::text_editing::content {

// A half-open range of offsets: bytes, or UTF-16 units where the operation says so.
struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(Range, Range) = default;
};

class Content {
public:
    Content() = default;
    Content(bool multi_line, std::optional<bool> secret) : multi_line(multi_line), secret(secret) {}

    std::optional<Range> marked_range;
    util::SharedString text;
    util::SharedString display_text;
    std::size_t anchor = 0;
    std::size_t head = 0;
    bool multi_line = false;
    // Absent: a plain input. True: a secret whose text is hidden. False: a secret shown.
    std::optional<bool> secret;

    // Any offsets: each is clamped to the text and moved back to the start of its character.
    void select(std::size_t start, std::size_t end);
    // Replaces start..end by `text` after the line-break rule; the caret lands after the insert.
    // A range that is not valid is clamped as `select` clamps, never sliced inside a character.
    void replace(std::size_t start, std::size_t end, std::string_view text);
    // Replaces as `replace` does, then marks the insert and places the selection inside it.
    // `selected` counts UTF-16 units relative to the inserted text.
    void compose(std::size_t start, std::size_t end, std::string_view text, std::optional<Range> selected);
    // The longest prefix of `text` that keeps the content within `limit` scalar values once it
    // replaces start..end. It counts the text as given, before the line-break rule.
    std::string_view fitting(std::size_t start, std::size_t end, std::string_view text,
                             std::optional<std::size_t> limit) const;
    // The display text for the current text and secret flag.
    util::SharedString masked() const;

    bool hidden() const { return secret.value_or(false); }
    Range selection() const { return {std::min(anchor, head), std::max(anchor, head)}; }

    Range utf16_range(std::size_t start, std::size_t end) const;
    // An ordered byte range.
    Range range_from_utf16(std::size_t start, std::size_t end) const;

    std::size_t next_character(std::size_t pos) const;
    std::size_t previous_character(std::size_t pos) const;
    std::size_t next_word(std::size_t pos) const;
    std::size_t previous_word(std::size_t pos) const;
};

// Whether a segment holds a letter or a digit.
bool is_word(std::string_view segment);

// The hard line (delimited by LF) that holds `pos`; the whole text when `pos` is not valid.
Range line_at(std::string_view text, std::size_t pos);

// The word segment (a word, or the run of spaces or punctuation between two) that holds `pos`;
// an empty range at `pos` when no boundary follows it.
Range segment_at(std::string_view text, std::size_t pos);

// The offset in the shown text of a text offset: three bytes per character before it while the
// text is hidden, 0 for an offset that is not valid.
std::size_t shown_offset(Content const& content, std::size_t offset);

// Whether `pos` is at most the text's length and on a scalar-value boundary.
bool is_valid_offset(std::string_view text, std::size_t pos);

// The number of Unicode scalar values of valid UTF-8 text.
std::size_t scalar_count(std::string_view text);

}  // namespace ui::text_editing::content
