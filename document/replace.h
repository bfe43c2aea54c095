#pragma once

#include <expected>
#include <string>

#include "document/display.h"
#include "document/position.h"
#include "document/slice.h"

// Structural replacement: fitting a slice into a range while keeping the tree valid. Only the
// ancestors of the range are rebuilt; every untouched node is shared.
namespace document {

// Why a change was refused.
struct ReplaceError {
    enum class Kind {
        Position,
        SliceTooDeep,
        OpenDepthMismatch,
        CannotJoin,
        InvalidContent,
        SizeChanged,
        DeletionOutsideTextblocks,
    };

    Kind kind;
    PositionError position{PositionError::Kind::OutOfRange};
    // CannotJoin: the kind joined first, then the kind it would be joined onto. InvalidContent: the
    // refused kind in `first`.
    NodeKind::Type first = NodeKind::Type::Doc;
    NodeKind::Type second = NodeKind::Type::Doc;

    static ReplaceError of(PositionError error) { return {Kind::Position, error}; }
    static ReplaceError of(InvalidContent error) { return {Kind::InvalidContent, {}, error.kind}; }
    static ReplaceError cannot_join(NodeKind::Type joined, NodeKind::Type onto)
    {
        return {Kind::CannotJoin, {}, joined, onto};
    }
    static ReplaceError plain(Kind kind) { return {kind}; }

    std::string message() const;
    bool operator==(ReplaceError const&) const = default;
};

namespace replace {

// The slice between two positions.
[[nodiscard]] std::expected<Slice, PositionError> slice(Node const& root, Position from, Position to);

// The new root after replacing the range between two resolved positions of one document by `slice`.
[[nodiscard]] std::expected<Node, ReplaceError> replace(ResolvedPosition const& from, ResolvedPosition const& to, Slice const& slice);

}  // namespace replace

}  // namespace document

template <>
struct fmt::formatter<document::ReplaceError> : document::MessageFormatter<document::ReplaceError> {};
