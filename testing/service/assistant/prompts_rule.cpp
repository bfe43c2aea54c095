// The assistant's suggested prompts for a selection.

#include "testing/service/assistant/prompts_rule.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "testing/service/assistant/page_reading.h"
#include "testing/service/assistant/rewrite_rule.h"
#include "util/ascii.h"
#include "util/utf8.h"

namespace standin::assistant {

namespace prompting {

// A word without the punctuation around it, quotation marks and dashes included.
std::string_view plain(std::string_view word)
{
    auto const punctuation = [](char32_t c) {
        // Beyond ASCII, only U+2000 to U+206F counts as punctuation, which covers curly quotes,
        // long dashes and the ellipsis; "é" stays part of the word. The range test comes first
        // because isalnum accepts only small values.
        return c < 0x80 ? std::isalnum(static_cast<int>(c)) == 0 : (c >= 0x2000 && c <= 0x206F);
    };
    while (!word.empty() && punctuation(util::utf8::decode_lossy(word, 0).c)) {
        word.remove_prefix(util::utf8::decode_lossy(word, 0).len);
    }
    while (!word.empty()) {
        // Steps back over a whole character, so a three-byte closing quote goes in one piece.
        std::size_t const last = util::utf8::previous_char_start(word, word.size());
        if (!punctuation(util::utf8::decode_lossy(word, last).c)) {
            break;
        }
        word.remove_suffix(word.size() - last);
    }
    return word;
}

// The longest word, in the writer's casing (the first of equals).
std::string longest_word(std::string_view text)
{
    std::string_view longest;
    for (std::string_view word : words_of(text)) {
        word = plain(word);
        // Length is compared in UTF-16 units, so accented letters don't gain from their extra
        // bytes. A text of punctuation alone leaves the result empty.
        if (util::utf8::utf16_length(word) > util::utf8::utf16_length(longest)) {
            longest = word;
        }
    }
    return std::string(longest);
}

std::string_view place_in(std::string_view text, std::string_view paragraph)
{
    std::size_t const at = paragraph.find(text);
    // An empty text is found even in an empty paragraph, so that case is stopped here before the
    // division by its size.
    if (at == std::string_view::npos || paragraph.empty()) {
        return {};
    }
    // Measures where the text's centre falls. Ten bytes at 0 of 100 give 0.05, the opening; at 45
    // they give 0.5, the middle; at 90 they give 0.95, the close. A text that fills its paragraph
    // is in the middle.
    double const middle = (static_cast<double>(at) + static_cast<double>(text.size()) / 2) / static_cast<double>(paragraph.size());
    return middle < 1.0 / 3 ? "opening" : middle > 2.0 / 3 ? "close" : "middle";
}

std::string opening_of(std::string_view sentence)
{
    auto const words = words_of(sentence);
    std::string opening;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, words.size()); ++i) {
        opening += (i ? " " : "") + std::string(words[i]);
    }
    return opening;
}

}  // namespace prompting

realtime::prompt_suggestions::PromptSuggestions prompts_for(std::string_view text, std::optional<std::string_view> context)
{
    realtime::prompt_suggestions::PromptSuggestions prompts;
    if (std::string const word = prompting::longest_word(text); !word.empty()) {
        prompts.ask.push_back(fmt::format("What does \u201C{}\u201D add here?", word));
    }
    // A selection without sentences still counts as one, so a question about sentences is asked in
    // any case.
    std::size_t const sentences = std::max<std::size_t>(1, sentences_in(text).size());
    prompts.ask.push_back(sentences == 1 ? std::string("Does this one sentence carry its weight?")
                                         : fmt::format("How do these {} sentences build on each other?", sentences));
    if (context) {
        // No question is added when the context doesn't hold the text.
        if (auto const place = prompting::place_in(text, *context); !place.empty()) {
            prompts.ask.push_back(fmt::format("Why does this come at the {} of its paragraph?", place));
        }
    }
    std::vector<std::string> held;
    for (std::string_view word : words_of(text)) {
        held.push_back(util::ascii::lowered(prompting::plain(word)));
    }
    // Going through the list rather than the text gives one prompt per filler word, however often
    // it occurs.
    for (std::string_view filler : filler_words) {
        if (std::ranges::find(held, filler) != held.end()) {
            prompts.instruct.push_back(fmt::format("Cut \u201C{}\u201D", filler));
        }
    }
    for (Sentence const& sentence : sentences_in(text)) {
        // A sentence of exactly 40 words is left alone.
        if (words_of(sentence.text).size() > 40) {
            prompts.instruct.push_back(fmt::format("Split the sentence that begins \u201C{}\u201D", prompting::opening_of(sentence.text)));
        }
    }
    return prompts;
}

}  // namespace standin::assistant
