#pragma once

// The passage Rewrite is demonstrated on, chosen from the open page's blocks.

#include <cstdint>
#include <optional>

#include "api/vael/context.h"

namespace workspace::vael::guidance::demonstration::recipes::rewrite {

struct Passage {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    // The writer's own selection, which the demonstration leaves as it is.
    bool kept = false;
    bool operator==(Passage const&) const = default;
};

// The writer's selection when there is one; else at most the first 400 positions of the first
// block with text whose kind is "paragraph", or of the first block with text when none is. None
// when no block has text.
std::optional<Passage> choose_passage(api::vael::context::Document const& document);

}  // namespace workspace::vael::guidance::demonstration::recipes::rewrite
