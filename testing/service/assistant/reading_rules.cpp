// The assistant's answers to the companion's page readings.

#include "testing/service/assistant/reading_rules.h"

#include <fmt/format.h>

#include "testing/service/assistant/page_reading.h"
#include "util/utf8.h"

namespace standin::assistant {

namespace {

// Answers with fixed sentences about text it is sent: where the writer left off, and which
// sentences stand out by being longest or short. Both answers rest on the shared sentence
// splitter.
constexpr std::size_t short_sentence = 6;

}  // namespace

std::string recap_for(std::string_view tail)
{
    auto const sentences = sentences_in(tail);
    // The view points into the sentences, which must stay alive until the line is formatted. A
    // tail without sentences is quoted itself.
    std::string_view last = sentences.empty() ? tail : std::string_view(sentences.back().text);
    return fmt::format("You left off at \u201c{}\u201d.", util::utf8::trim_white_space(last));
}

nlohmann::json reactions_for(std::string_view text)
{
    auto const page = read_passage(text, 0);
    Sentence const* longest = page.longest_sentence();
    auto reactions = nlohmann::json::array();
    for (auto const& block : page.blocks) {
        for (auto const& sentence : block.sentences) {
            // Compares addresses, so the loops must go by reference; of two identical long
            // sentences only the first matches.
            bool const is_longest = &sentence == longest;
            bool const is_short = words_of(sentence.text).size() <= short_sentence;
            if (!is_longest && !is_short) {
                continue;
            }
            reactions.push_back({{"id", fmt::format("reaction-{}", reactions.size() + 1)},
                                 {"kind", "reaction"},
                                 {"paragraph", util::utf8::trim_white_space(block.text)},
                                 {"quote", util::utf8::trim_white_space(sentence.text)},
                                 {"content", is_longest ? "This one carries me all the way through." : "Short, and it lands."}});
        }
    }
    return reactions;
}

}  // namespace standin::assistant
