#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The assistant's continuation at the caret: an order-2 word chain over the request's own page
// text (its "text", the writing before the caret, then the cursor context's "followingSnippet"),
// walked from the two words before the caret. The chain's choices come from a fixed seed mixed
// with the intent and the revision count, so one request always gets one text and "Try again"
// another. The length follows "length_preset" (8, 16 or 32 words), doubled by "longer" and
// halved by "shorter"; "complete_sentence" runs on to the first sentence mark.
namespace standin::assistant {

struct ContinuationAsk {
    std::string_view text;
    std::string_view following;
    std::string_view intent;
    std::string_view length_preset;
    std::optional<std::string_view> revision_command;
    std::uint32_t revision_count = 0;
};

// The words a preset asks for, after a revision's command.
std::size_t continuation_length(std::string_view length_preset, std::optional<std::string_view> revision_command);

// The continuation; empty when the page text holds fewer than three words to chain.
std::string continuation(ContinuationAsk const& ask);

// `count` words of the same chain over `text`, from its first two words, with the fixed seed
// mixed with `salt`; empty when the text holds fewer than three words.
std::string chained_words(std::string_view text, std::size_t count, std::string_view salt);

}  // namespace standin::assistant
