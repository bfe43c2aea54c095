// The assistant's continuation at the caret, from a word chain over the page.

#include "testing/service/assistant/continuation_rule.h"

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "testing/service/assistant/page_reading.h"

namespace standin::assistant {

namespace {

// Both public functions mix this value into their generator's seed, so changing it changes the
// words drawn for the same request.
constexpr std::uint64_t fixed_seed = 0x0C0117AE5EEDull;
// However long a sentence runs, "complete_sentence" stops here.
constexpr std::size_t longest_sentence = 64;

// FNV-1a gives the same value on every platform, which std::hash does not promise; the seeds, and
// so the drawn words, rest on that.
std::uint64_t fnv1a(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Reading each byte as unsigned keeps bytes from 0x80 up from being sign-extended into the
    // hash's high bits where char is signed.
    for (unsigned char const c : text) {
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    return hash;
}

// Looks at the last character left once closing marks are stripped: a word ending in a full stop,
// a quote and a bracket counts, a lone quote or an empty word does not.
bool ends_sentence(std::string const& word)
{
    std::size_t end = word.size();
    // A closing quote or bracket after the mark still ends the sentence.
    while (end > 0 && (word[end - 1] == '"' || word[end - 1] == '\'' || word[end - 1] == ')')) {
        --end;
    }
    return end > 0 && (word[end - 1] == '.' || word[end - 1] == '!' || word[end - 1] == '?');
}

using Chain = std::map<std::pair<std::string, std::string>, std::vector<std::string>>;

// Maps each pair of neighbouring words to the words that followed it, repeats included, so a
// frequent follower is drawn more often. From "a b c a b d" the pair (a, b) gets c and d. The
// bound i + 2 also covers a corpus of fewer than three words, which gives an empty chain.
Chain chain_of(std::vector<std::string> const& corpus)
{
    Chain chain;
    for (std::size_t i = 0; i + 2 < corpus.size(); ++i) {
        chain[{corpus[i], corpus[i + 1]}].push_back(corpus[i + 2]);
    }
    return chain;
}

// Walks the chain from `key` until `wanted` words, or (with `sentence`) the first sentence mark.
std::vector<std::string> walk(Chain const& chain, std::vector<std::string> const& corpus, std::pair<std::string, std::string> key,
                              std::size_t wanted, bool sentence, std::mt19937_64& generator)
{
    std::vector<std::string> out;
    while (out.size() < wanted) {
        auto found = chain.find(key);
        if (found == chain.end()) {
            // A pair with no successor (the page's last words) starts again at a pair drawn from it.
            std::size_t const at = static_cast<std::size_t>(generator() % (corpus.size() - 2));
            key = {corpus[at], corpus[at + 1]};
            // The draw stops short of the last two words, so this pair has a successor and the
            // lookup succeeds. The callers' check for three words keeps the modulus above zero.
            found = chain.find(key);
        }
        auto const& next = found->second;
        // A plain modulo repeats everywhere, as the engine's sequence is set by the standard; the
        // standard distributions may differ between libraries.
        std::string word = next[static_cast<std::size_t>(generator() % next.size())];
        // The key takes its copy of the word before the move below empties it.
        key = {key.second, word};
        out.push_back(std::move(word));
        if (sentence && ends_sentence(out.back())) {
            break;
        }
    }
    return out;
}

std::string joined_words(std::vector<std::string> const& words)
{
    std::string text;
    for (auto const& word : words) {
        if (!text.empty()) {
            text += ' ';
        }
        text += word;
    }
    return text;
}

}  // namespace

// An unknown preset counts as the middle one, 16. The results run from 4 ("short" with "shorter")
// to 64 ("long" with "longer") and are never zero, which continuation() relies on when it reads
// the last word.
std::size_t continuation_length(std::string_view length_preset, std::optional<std::string_view> revision_command)
{
    std::size_t words = length_preset == "short" ? 8 : length_preset == "long" ? 32 : 16;
    if (revision_command == "longer") {
        words *= 2;
    } else if (revision_command == "shorter") {
        words /= 2;
    }
    return words;
}

std::string continuation(ContinuationAsk const& ask)
{
    std::vector<std::string> before;
    for (std::string_view const word : words_of(ask.text)) {
        before.emplace_back(word);
    }
    // The text after the caret joins the same corpus, so pairs across the caret are chained too.
    auto corpus = before;
    for (std::string_view const word : words_of(ask.following)) {
        corpus.emplace_back(word);
    }
    if (corpus.size() < 3) {
        return {};
    }
    auto const chain = chain_of(corpus);
    // A first ask has revision count 0, which leaves the seed to the fixed value and the intent;
    // each later count changes it.
    std::mt19937_64 generator(fixed_seed ^ fnv1a(ask.intent) ^ (std::uint64_t{ask.revision_count} * 0x9E3779B97F4A7C15ull));
    // The two words before the caret; at a page's start, the chain's first pair.
    std::pair<std::string, std::string> key = before.size() >= 2 ? std::pair{before[before.size() - 2], before.back()}
                                                                   : std::pair{corpus[0], corpus[1]};
    bool const sentence = ask.intent == "complete_sentence";
    std::size_t const wanted = sentence ? longest_sentence : continuation_length(ask.length_preset, ask.revision_command);
    auto out = walk(chain, corpus, std::move(key), wanted, sentence, generator);
    // A walk that used up its 64 words without a sentence mark is closed here.
    if (sentence && !ends_sentence(out.back())) {
        out.back() += '.';
    }
    return joined_words(out);
}

// The first two words only start the walk and are not put out themselves, though the chain may
// come back to them.
std::string chained_words(std::string_view text, std::size_t count, std::string_view salt)
{
    std::vector<std::string> corpus;
    for (std::string_view const word : words_of(text)) {
        corpus.emplace_back(word);
    }
    if (corpus.size() < 3) {
        return {};
    }
    std::mt19937_64 generator(fixed_seed ^ fnv1a(salt));
    return joined_words(walk(chain_of(corpus), corpus, {corpus[0], corpus[1]}, count, false, generator));
}

}  // namespace standin::assistant
