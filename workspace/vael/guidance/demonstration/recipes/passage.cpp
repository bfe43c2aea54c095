/*
 * Picks the range of a document to work on: the writer's selection, else the first usable
 * paragraph, else the first usable block of another kind. The flag in the result is true only for
 * a selection.
 */
#include "workspace/vael/guidance/demonstration/recipes/passage.h"

#include <algorithm>
#include <string_view>

namespace workspace::vael::guidance::demonstration::recipes::rewrite {

namespace {

// Caps a chosen block but not a selection: a block from 1000 to 1600 gives 1000 to 1400, one from
// 1000 to 1100 stays whole.
constexpr std::uint32_t longest = 400;

bool usable(api::vael::context::Block const& block)
{
    return block.from < block.to && block.text.find_first_not_of(" \t\n\r\f\v") != std::string::npos;
}

}  // namespace

std::optional<Passage> choose_passage(api::vael::context::Document const& document)
{
    if (document.selection_from != document.selection_to) {
        return Passage{document.selection_from, document.selection_to, true};
    }
    auto const& blocks = document.blocks;
    auto chosen = std::ranges::find_if(blocks, [](auto const& b) { return b.kind == "paragraph" && usable(b); });
    if (chosen == blocks.end()) {
        chosen = std::ranges::find_if(blocks, usable);
    }
    if (chosen == blocks.end()) {
        return std::nullopt;
    }
    // Measured from the block's length, so a block near the top of the positions cannot wrap.
    return Passage{chosen->from, chosen->from + std::min(longest, chosen->to - chosen->from), false};
}

}  // namespace workspace::vael::guidance::demonstration::recipes::rewrite
