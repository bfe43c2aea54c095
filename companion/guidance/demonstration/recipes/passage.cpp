// The passage Rewrite is demonstrated on.

#include "companion/guidance/demonstration/recipes/passage.h"

#include "api/vael/page_blocks.h"

namespace workspace::vael::guidance::demonstration::recipes::rewrite {

// Reduces the open document to one range. A selection counts when its ends differ, so a bare caret
// falls through to `rewrite_passage`, whose choice is marked as not kept; its empty answer is
// passed on.
std::optional<Passage> choose_passage(api::vael::context::Document const& document)
{
    if (document.selection_from != document.selection_to) {
        return Passage{document.selection_from, document.selection_to, true};
    }
    auto const chosen = api::vael::context::rewrite_passage(document.blocks);
    if (!chosen) {
        return std::nullopt;
    }
    return Passage{chosen->from, chosen->to, false};
}

}  // namespace workspace::vael::guidance::demonstration::recipes::rewrite
