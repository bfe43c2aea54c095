#pragma once

// The page's selection as two positions, which the editor and the features around the page pass
// to each other, and the pointer selection that grows one; the editor keeps the selection, with
// what belongs to it, in `SelectionState`.

#include <cstdint>

#include "document/position.h"

namespace editor {

// Anchor equals head for a caret.
struct Selection {
    document::Position anchor = 0;
    document::Position head = 0;
    bool empty() const { return anchor == head; }
    friend bool operator==(Selection, Selection) = default;
};

// A pointer selection in progress, from its press to its release: the range it started from and by
// what it grows.
struct DragSelect {
    enum class Granularity : std::uint8_t { Character, Word, Paragraph };
    document::Range origin;
    Granularity granularity = Granularity::Character;
};

}  // namespace editor
