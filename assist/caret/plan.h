#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "assist/caret/analysis.h"
#include "assist/caret/pattern.h"

// How a run's text goes into the page: the intent set of the caret's place, the placement mode of
// an intent there, and the shaping of the streamed text for that mode.
namespace assist::caret::plan {

pattern::Pattern const& inline_break();
pattern::Pattern const& paragraph_break();
pattern::Pattern const& spaces();

// The four intent sets of the menu, which also decide the placement.
enum class IntentSet : std::uint8_t { InsideSentence = 0, AfterSentence = 1, ParagraphEdge = 2, ByDialogue = 3 };

// The set of the caret's place; after a sentence when there is none.
IntentSet intent_set(std::optional<analysis::Place> const& place);

// 0 and 1 inline (1 without the straight quotes as openers), 2 a paragraph of its own.
std::uint8_t mode_for(std::uint8_t intent, IntentSet set);

// The streamed text as the proposal shows it: its first paragraph on one line, and for the inline
// modes the spaces that join it to the characters before and after the caret (empty strings where
// there are none). Empty when there is nothing to show, as inside a word.
std::string shaped(std::string_view text, std::uint8_t mode, std::string_view before, std::string_view after);

}  // namespace assist::caret::plan
