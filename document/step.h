#pragma once

#include <expected>
#include <functional>

#include "document/document.h"

namespace document {

// One invertible, position-mappable change: a range replaced by a slice, or re-marked in place.
class Step {
public:
    enum class Kind { Replace, Restyle };

    Kind kind = Kind::Replace;
    Position from = 0;
    Position to = 0;
    Slice slice;

    static Step replace(Position from, Position to, Slice slice) { return {Kind::Replace, from, to, std::move(slice)}; }

    // The step that deletes the range, joining what is left of the blocks at its two ends. Both
    // ends must lie inside textblocks.
    [[nodiscard]] static std::expected<Step, ReplaceError> delete_range(Document const& doc, Position from, Position to);

    // The restyle step that gives every inline node of the range standing in a paragraph or
    // heading the marks `change` returns for its old marks.
    [[nodiscard]] static std::expected<Step, PositionError> restyle(Document const& doc, Position from, Position to,
                                                      std::function<MarkSet(MarkSet const&)> const& change);
    [[nodiscard]] static std::expected<Step, PositionError> add_mark(Document const& doc, Position from, Position to, Mark mark);
    [[nodiscard]] static std::expected<Step, PositionError> remove_mark(Document const& doc, Position from, Position to, Mark mark);

    // The position in the document after the step. `after` decides where a position inside the
    // changed range (or at an insertion point) goes: to the end of the new content, or its start.
    Position map(Position pos, bool after) const;

    // The step that undoes this one, computed on the document it applies to.
    [[nodiscard]] std::expected<Step, PositionError> invert(Document const& before) const;

    bool operator==(Step const&) const = default;
};

}  // namespace document
