#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "assist/caret/analysis.h"
#include "assist/caret/pattern.h"
#include "assist/scenes/scenes.h"

// The outline scenes around the one being written, matched to the caret by their shared words.
namespace assist::caret::scene_context {

// An ASCII letter and two or more ASCII letters, apostrophes or hyphens, between ASCII word
// boundaries.
pattern::Pattern const& word_pattern();

struct SceneContext {
    std::string page_summary;
    std::optional<std::string> active_scene_title;
    std::optional<std::string> active_scene_summary;
    // At most 6.
    std::vector<std::string> active_scene_characters;

    bool operator==(SceneContext const&) const = default;
};

// The significant words of `text`, lower-cased, without the stop words.
std::unordered_set<std::string> words(std::string_view text);
// `text` cut to `limit` units, ending in "…" when it was cut.
std::string truncate(std::string_view text, std::size_t limit);

// The context of the scenes of page `page_number`; none when it has no scenes or nothing to say.
std::optional<SceneContext> scene_context(std::vector<scenes::CaretScene> const& scenes, std::uint32_t page_number,
                                          analysis::CursorAnalysis const& analysis);

}  // namespace assist::caret::scene_context
