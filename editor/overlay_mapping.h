#pragma once

// Carrying the overlays on the text through an edit: positions move with the replace steps, with
// the role of each end deciding which side of text inserted exactly at it it stays on.

#include <optional>
#include <span>
#include <string_view>

#include "document/document.h"
#include "document/step.h"

namespace editor::mapping {

enum class Rule : std::uint8_t {
    // The start of a range, or a lone position: text inserted exactly at it goes before it.
    Start,
    // The end of a range: text inserted exactly at it stays outside.
    End,
};

document::Position map(std::span<document::Step const> steps, document::Position position, Rule rule);

}  // namespace editor::mapping

namespace editor::annotation {

// The range mapped through the steps, when it still holds exactly `text` (nothing between blocks)
// in the new document and is not empty; otherwise none.
std::optional<document::Range> map_range(std::span<document::Step const> steps, document::Range range,
                                         document::Document const& next, std::string_view text);

}  // namespace editor::annotation
