// Drives the editing core as the inputs and the input method do, with random bytes as pasted or
// typed text and random UTF-16 ranges, and checks what every caller relies on: the text stays
// valid UTF-8, every offset sits on a character boundary, and a hidden secret shows only bullets.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/input_reader.h"
#include "ui/text_editing/content.h"
#include "util/utf8.h"

namespace {

using ui::text_editing::content::Content;
using ui::text_editing::content::Range;
using ui::text_editing::content::is_valid_offset;
using ui::text_editing::content::scalar_count;

using fuzz::Reader;

void check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

void check_invariants(Content const& c)
{
    std::string_view const text = c.text.view();
    check(util::utf8::is_valid(text));
    check(is_valid_offset(text, c.anchor) && is_valid_offset(text, c.head));
    if (c.marked_range) {
        check(c.marked_range->start < c.marked_range->end);
        check(is_valid_offset(text, c.marked_range->start) && is_valid_offset(text, c.marked_range->end));
    }
    if (c.hidden()) {
        std::string_view const shown = c.display_text.view();
        check(shown.size() == 3 * scalar_count(text));
        for (std::size_t i = 0; i < shown.size(); i += 3) {
            check(shown.substr(i, 3) == "\u2022");
        }
    } else {
        check(c.display_text.view() == text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* bytes, std::size_t size)
{
    Reader in{std::string_view(reinterpret_cast<char const*>(bytes), size)};
    std::uint8_t const flags = static_cast<std::uint8_t>(in.number());
    Content c((flags & 1) != 0, (flags & 2) != 0 ? std::optional<bool>((flags & 4) != 0) : std::nullopt);
    std::optional<std::size_t> const limit = (flags & 8) != 0 ? std::optional<std::size_t>(in.number()) : std::nullopt;
    while (!in.data.empty()) {
        std::size_t const op = in.number() % 8;
        Range const utf16{in.number(), in.number()};
        Range const r = c.range_from_utf16(utf16.start, utf16.end);
        check(r.start <= r.end && is_valid_offset(c.text.view(), r.start) && is_valid_offset(c.text.view(), r.end));
        switch (op) {
        case 0: {  // typed or pasted text, fitted
            std::string_view const text = in.take(in.number() % 32);
            std::string_view const fitted = c.fitting(r.start, r.end, text, limit);
            check(text.substr(0, fitted.size()) == fitted);
            c.replace(r.start, r.end, fitted);
            break;
        }
        case 1:  // composition, not fitted, with a selected sub-range
            c.compose(r.start, r.end, in.take(in.number() % 16), Range{in.number(), in.number()});
            break;
        case 2:  // an owner's raw range, clamped rather than sliced
            c.replace(in.number(), in.number(), in.take(in.number() % 8));
            break;
        case 3: c.select(in.number(), in.number()); break;
        case 4: c.select(c.anchor, c.next_character(c.head)); break;
        case 5: c.select(c.previous_word(c.head), c.next_word(c.anchor)); break;
        case 6: {
            Range const back = c.utf16_range(r.start, r.end);
            check(c.range_from_utf16(back.start, back.end) == r);
            break;
        }
        default:
            if (c.secret) {
                c.secret = !*c.secret;
                c.display_text = c.masked();
            }
            break;
        }
        check_invariants(c);
    }
    return 0;
}
