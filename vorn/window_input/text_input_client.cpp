// The input method's text client: ranges in UTF-16, marked text and character bounds.

#include "vorn/window_input/text_input_client.h"

#include <limits>

#include "vorn/input/platform_window_input.h"

namespace vorn {

// Answers an input method's questions about the focused text and applies its edits by translating
// ranges and calling the window's input handler. Ranges are converted on the way in and back on
// the way out, with "no range" kept distinct from an empty one. A question's result starts out
// empty and is filled in only if a handler exists.
std::optional<Utf16Range> to_utf16_range(TextInputRange range)
{
    if (range.location >= TextInputRange::not_found) {
        return std::nullopt;
    }
    std::size_t const start = range.location;
    // Capping the length keeps the sum from wrapping: location 10 with the largest 64-bit length
    // would otherwise end at 9, before its start.
    std::size_t const room = std::numeric_limits<std::size_t>::max() - start;
    return Utf16Range{start, start + std::min<std::uint64_t>(range.length, room)};
}

TextInputRange to_text_input_range(std::optional<Utf16Range> range)
{
    if (!range || range->start >= TextInputRange::not_found) {
        return TextInputRange::none();
    }
    // The subtraction is unsigned, so 5..3 must be caught first; it becomes location 5 with length
    // 0.
    return {range->start, range->end < range->start ? 0 : range->end - range->start};
}

// Without a handler f does not run at all, so callers must set their empty answer before calling.
template <typename F>
void TextInputClient::with_handler(F&& f)
{
    auto handler = window_.take_input_handler();
    if (!handler) {
        return;
    }
    f(*handler);
    // A handler installed during the call gives way to the one that was asked.
    window_.set_input_handler(std::move(handler));
}

bool TextInputClient::has_marked_text()
{
    bool marked = false;
    with_handler([&](PlatformInputHandler& h) { marked = h.marked_text_range().has_value(); });
    return marked;
}

TextInputRange TextInputClient::marked_range()
{
    std::optional<Utf16Range> range;
    with_handler([&](PlatformInputHandler& h) { range = h.marked_text_range(); });
    return to_text_input_range(range);
}

TextInputRange TextInputClient::selected_range()
{
    std::optional<Utf16Range> range;
    with_handler([&](PlatformInputHandler& h) {
        // A bare caret at 7 gives location 7 and length 0, which differs from having no selection.
        if (auto selection = h.selected_text_range(false)) {
            range = selection->range;
        }
    });
    return to_text_input_range(range);
}

Bounds<Pixels> TextInputClient::first_rect_for_character_range(TextInputRange range)
{
    auto const asked = to_utf16_range(range);
    if (!asked) {
        return {};
    }
    std::optional<Bounds<Pixels>> bounds;
    // An empty range is passed on here, unlike in substring_for_range, so 3..3 can still yield the
    // place of a caret.
    with_handler([&](PlatformInputHandler& h) { bounds = h.bounds_for_range(*asked); });
    return bounds.value_or(Bounds<Pixels>{});
}

std::uint64_t TextInputClient::character_index_for_point(Point<Pixels> point)
{
    std::optional<std::size_t> index;
    with_handler([&](PlatformInputHandler& h) { index = h.character_index_for_point(point); });
    return index && *index < TextInputRange::not_found ? *index : TextInputRange::not_found;
}

std::optional<std::string> TextInputClient::substring_for_range(TextInputRange range, TextInputRange* actual)
{
    auto const asked = to_utf16_range(range);
    if (!asked || asked->start == asked->end) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    std::optional<Utf16Range> adjusted;
    with_handler([&](PlatformInputHandler& h) { text = h.text_for_range(*asked, adjusted); });
    // Asked for 3..5 and answered with 2..6, this writes location 2 and length 4. Otherwise
    // `actual` stays untouched, so the caller must give it a starting value.
    if (text && adjusted && *adjusted != *asked && actual != nullptr) {
        *actual = to_text_input_range(adjusted);
    }
    return text;
}

void TextInputClient::insert_text(std::string_view text, TextInputRange replacement)
{
    with_handler([&](PlatformInputHandler& h) { h.replace_text_in_range(to_utf16_range(replacement), text); });
}

void TextInputClient::set_marked_text(std::string_view text, TextInputRange selected, TextInputRange replacement)
{
    with_handler([&](PlatformInputHandler& h) {
        // The handler takes the replacement before the text and the selection after it. Both
        // ranges have the same type, so swapping them would still compile.
        h.replace_and_mark_text_in_range(to_utf16_range(replacement), text, to_utf16_range(selected));
    });
}

void TextInputClient::unmark_text()
{
    with_handler([&](PlatformInputHandler& h) { h.unmark_text(); });
}

}  // namespace vorn
