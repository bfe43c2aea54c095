#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "document/display.h"
#include "document/node.h"

// Positions: counts from the start of the root's content. Entering or leaving an element costs one,
// a leaf element one, and text one per UTF-16 code unit.
namespace document {

using Position = std::size_t;

// A range of positions, `from` up to `to`.
struct Range {
    Position from;
    Position to;

    bool operator==(Range const&) const = default;
};

// Why a position or range is refused.
struct PositionError {
    enum class Kind { OutOfRange, InsideCharacter, Reversed };

    Kind kind;
    // OutOfRange: the position and the document's content size. InsideCharacter: the position.
    // Reversed: the range's start and end.
    Position first = 0;
    Position second = 0;

    static PositionError out_of_range(Position position, std::size_t size) { return {Kind::OutOfRange, position, size}; }
    static PositionError inside_character(Position position) { return {Kind::InsideCharacter, position, 0}; }
    static PositionError reversed(Position from, Position to) { return {Kind::Reversed, from, to}; }

    std::string message() const;
    bool operator==(PositionError const&) const = default;
};

// One step of a resolved path.
struct Level {
    Node node;          // the ancestor at this depth (depth 0 is the root)
    std::size_t index;  // the child at or after the position (the child count at the end)
    Position offset;    // where that child starts (the position itself on a boundary)
};

class ResolvedPosition {
public:
    ResolvedPosition(std::vector<Level> levels, Position pos, std::size_t parent_offset)
        : levels_(std::move(levels)), pos_(pos), parent_offset_(parent_offset)
    {
    }

    Position pos() const { return pos_; }
    // The position's offset into the content of its innermost ancestor.
    std::size_t parent_offset() const { return parent_offset_; }
    std::size_t depth() const { return levels_.size() - 1; }
    std::vector<Level> const& levels() const { return levels_; }

    Node const& node(std::size_t d) const { return level(d).node; }
    std::size_t index(std::size_t d) const { return level(d).index; }
    Position offset(std::size_t d) const { return level(d).offset; }
    Node const& parent() const { return levels_.back().node; }

    // Where the content of the node at depth `d` begins.
    Position start(std::size_t d) const;
    // The position just before, and just after, the node at depth `d` (at least 1).
    Position before(std::size_t d) const;
    Position after(std::size_t d) const;

    // Whether the position lies inside a text node (not on a child boundary).
    bool inside_text() const { return pos_ != levels_.back().offset; }
    // The offset into the text node that holds the position (0 on a boundary).
    std::size_t text_offset() const { return pos_ - levels_.back().offset; }

    // The node directly before the position: the part of the text before it, or the preceding
    // child (shared).
    std::optional<Node> node_before() const;
    // The part of the text after a position inside text, or the child after a boundary.
    std::optional<Node> node_after() const;

    // The deepest depth whose node holds both this position and `other` in its content.
    std::size_t shared_depth(Position other) const;

    // The marks that text typed at the position takes.
    MarkSet marks() const;

private:
    Level const& level(std::size_t d) const;

    std::vector<Level> levels_;
    Position pos_;
    std::size_t parent_offset_;
};

namespace position {

[[nodiscard]] std::expected<ResolvedPosition, PositionError> resolve(Node const& root, Position pos);

}  // namespace position

}  // namespace document

template <>
struct fmt::formatter<document::PositionError> : document::MessageFormatter<document::PositionError> {};
