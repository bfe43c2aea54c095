#pragma once

#include <optional>
#include <string_view>

#include "realtime/prompt_suggestions/decode.h"

// The assistant's suggested prompts for a selection, from its "text" and "context":
//   ask       what the selection's longest word adds; how its sentences (counted) work together;
//             with a context, why it stands where it does in the paragraph (its opening, middle
//             or close, by where the text starts in it)
//   instruct  cut each filler word of the rewrite rule's list the text holds, in the list's
//             order; split each sentence over 40 words, named by its first words
// An instruct list may be empty: the writer then keeps the application's own instructions.
namespace standin::assistant {

realtime::prompt_suggestions::PromptSuggestions prompts_for(std::string_view text, std::optional<std::string_view> context);

}  // namespace standin::assistant
