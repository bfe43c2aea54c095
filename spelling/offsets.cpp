// Mapping UTF-16 ranges of a text to byte ranges of its UTF-8.

#include "spelling/offsets.h"

#include <cstdint>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace spelling {

namespace {

// Walks the characters of UTF-8 text the way both functions here must agree on.
template <typename Visit>
void each_character(std::string_view text, Visit visit)
{
    auto const* bytes = reinterpret_cast<std::uint8_t const*>(text.data());
    auto const length = static_cast<std::int32_t>(text.size());
    std::int32_t at = 0;
    while (at < length) {
        std::int32_t const start = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        visit(static_cast<std::size_t>(start), c < 0 ? UChar32(0xFFFD) : c);
    }
}

}  // namespace

std::u16string to_utf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    each_character(text, [&](std::size_t, UChar32 c) {
        if (U16_LENGTH(c) == 2) {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    });
    return out;
}

std::vector<Range> to_byte_ranges(std::string_view text, std::span<Range const> utf16_ranges)
{
    // The starts and ends form one sequence of boundaries, mapped in order as the walk passes them.
    std::vector<std::size_t> boundaries;
    boundaries.reserve(utf16_ranges.size() * 2);
    for (Range const& range : utf16_ranges) {
        boundaries.push_back(range.start);
        boundaries.push_back(range.end);
    }
    std::vector<std::size_t> mapped;
    mapped.reserve(boundaries.size());
    auto step = [&](std::size_t byte, std::size_t unit) {
        while (mapped.size() < boundaries.size() && boundaries[mapped.size()] <= unit) {
            mapped.push_back(byte);
        }
    };
    std::size_t unit = 0;
    each_character(text, [&](std::size_t byte, UChar32 c) {
        step(byte, unit);
        unit += static_cast<std::size_t>(U16_LENGTH(c));
    });
    step(text.size(), unit);

    std::vector<Range> ranges;
    for (std::size_t i = 0; i + 1 < mapped.size(); i += 2) {
        ranges.push_back({mapped[i], mapped[i + 1]});
    }
    return ranges;
}

}  // namespace spelling
