#pragma once

#include <compare>
#include <cstddef>

// A block's text is addressed three ways: by document position (node boundaries count 1, text
// counts UTF-16 code units), by byte offset into the block's UTF-8 text, and by byte offset into
// the text that was shaped, which differs from the block's text while a preview splices other text
// into it. Positions stay `document::Position`; the two byte offsets get types of their own so
// that one is never passed where the other is meant.
namespace editor {

template <typename Tag>
struct ByteIndex {
    std::size_t value = 0;

    constexpr ByteIndex() = default;
    constexpr explicit ByteIndex(std::size_t v) : value(v) {}

    friend constexpr auto operator<=>(ByteIndex, ByteIndex) = default;
};

// A byte offset into a block's text.
using TextIndex = ByteIndex<struct TextIndexTag>;
// A byte offset into the shaped text of a block's layout.
using LayoutIndex = ByteIndex<struct LayoutIndexTag>;

// Bytes `start` up to `end` of a block's text.
struct TextRange {
    TextIndex start;
    TextIndex end;

    constexpr bool empty() const { return !(start < end); }
    constexpr bool contains(TextIndex i) const { return start <= i && i <= end; }
    friend constexpr bool operator==(TextRange, TextRange) = default;
};

}  // namespace editor
