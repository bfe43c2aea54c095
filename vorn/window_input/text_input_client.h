#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/geometry/geometry.h"
#include "vorn/window_input/input_handler.h"

namespace vorn {

class PlatformWindowInput;

// A range as input methods exchange it: a start and a length in UTF-16 code units, where the
// largest signed 64-bit integer as the start stands for no range in both directions.
struct TextInputRange {
    static constexpr std::uint64_t not_found = 9223372036854775807ull;

    std::uint64_t location = not_found;
    std::uint64_t length = 0;

    static TextInputRange none() { return {}; }
    friend bool operator==(TextInputRange, TextInputRange) = default;
};

// Location L and length N as the range L..L+N; no range for a start of `not_found` or past it,
// which no text can reach. An end past the largest index stops there.
std::optional<Utf16Range> to_utf16_range(TextInputRange range);
// S..E as start S and length E - S (0 when E < S); no range as `not_found`.
TextInputRange to_text_input_range(std::optional<Utf16Range> range);

// What an input method asks of and does to the focused text element of a window, put to the
// window's current input handler. The handler is taken from the window for each call and given
// back after it, since it may reach back into the window; without one every question gets its
// empty answer and every edit does nothing. Positions are window coordinates, top-left origin.
class TextInputClient {
public:
    explicit TextInputClient(PlatformWindowInput& window) : window_(window) {}

    bool has_marked_text();
    TextInputRange marked_range();
    // The selection's range; which end the caret is at is not passed on.
    TextInputRange selected_range();
    // Where the range's text is drawn, to place a candidate window beside it; a zero rectangle
    // when there is no range or the element cannot tell.
    Bounds<Pixels> first_rect_for_character_range(TextInputRange range);
    std::uint64_t character_index_for_point(Point<Pixels> point);
    // The text of a non-empty range; `actual`, when given, receives the range the element used
    // when that differs.
    std::optional<std::string> substring_for_range(TextInputRange range, TextInputRange* actual);

    // Committed text, replacing the range or, with none, what the element chooses (the marked
    // text, else the selection).
    void insert_text(std::string_view text, TextInputRange replacement);
    // Composing text, shown marked, with its own selection (the caret) inside it.
    void set_marked_text(std::string_view text, TextInputRange selected, TextInputRange replacement);
    void unmark_text();

private:
    template <typename F>
    void with_handler(F&& f);

    PlatformWindowInput& window_;
};

}  // namespace vorn
