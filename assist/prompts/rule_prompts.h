#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "realtime/prompt_suggestions/decode.h"

// The suggested prompts the composers can show at once, without the service: a few signals read
// from the selected text alone, each turned into questions for Ask and instructions for Instruct.
namespace assist::prompts {

using realtime::prompt_suggestions::PromptSuggestions;

// What the rules found in one text.
struct Signals {
    // The selection itself when it is a single word or a short phrase.
    std::optional<std::string> word;
    // The most repeated ordinary word, lower-cased.
    std::optional<std::string> repeated;
    // The first capitalised word that does not open a sentence.
    std::optional<std::string> name;
    // Some sentence has 30 words or more.
    bool long_sentences = false;
    // Two or more passive constructions.
    bool passive = false;
    // Quoted speech makes up at least 30 % of the text.
    bool dialogue = false;

    static Signals of(std::string_view text);
};

// Three distinct questions and three distinct instructions for `text`, whatever it holds.
PromptSuggestions rule_prompts(std::string_view text);

// The instruct list of `signals` for `text`, which the rewrite suggestions read as it was given.
std::vector<std::string> edits(Signals const& signals, std::string_view text);

// The word of `text` counted most often (lower-cased), if some ordinary word comes twice among
// twelve words or more.
std::optional<std::string> repeated_word(std::string_view text);

}  // namespace assist::prompts
