#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/node.h"
#include "document/position.h"

// The open page as plain text, each character carrying the document position it came from, to
// find a quoted passage again by its words rather than by stored positions.
namespace workspace::chat::target_preview {

struct PageText {
    // The blank line between two blocks has no position.
    static constexpr document::Position no_position = static_cast<document::Position>(-1);

    std::string text;
    // One entry per character of `text` (not per byte).
    std::vector<document::Position> positions;
    bool started = false;

    // Appends `node`, whose content starts at `position`: text blocks one blank line apart, a hard
    // break as a line break; containers are entered and rules add nothing.
    void read_blocks(document::Node const& node, document::Position position);
};

// The range of the only occurrence of `quote` in the document under `root`, verified against the
// document's own text; none when it does not occur, occurs twice (overlaps count), or starts or
// ends on the blank line between blocks.
[[nodiscard]] std::optional<document::Range> find_once(document::Node const& root, std::string_view quote);

}  // namespace workspace::chat::target_preview
