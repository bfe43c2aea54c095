#include "assist/rewrite/suggestions.h"

#include <algorithm>

#include "util/ascii.h"
#include "util/utf8.h"

namespace assist::rewrite::suggestions {

namespace {

namespace utf8 = util::utf8;

// Too short a passage says too little about its prose to suggest anything.
constexpr std::size_t least_words = 12;
constexpr int least_score = 4;
constexpr std::size_t most_suggested = 3;

bool is_word_byte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

bool is_quotation_mark(char32_t c) { return c == U'"' || c == U'\u201C' || c == U'\u201D'; }

double sentence_mean(std::string_view text)
{
    std::size_t total = 0;
    std::size_t sentences = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '.' && text[i] != '!' && text[i] != '?') {
            continue;
        }
        if (std::size_t const words = utf8::count_words(text.substr(start, i - start)); words > 0) {
            total += words;
            ++sentences;
        }
        start = i + 1;
    }
    return sentences == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(sentences);
}

// A line feed right after another ends a paragraph; a line of blanks between two texts does not.
std::size_t paragraph_count(std::string_view text)
{
    std::size_t count = 0;
    bool inside = false;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = utf8::decode_lossy(text, i);
        if (decoded.c == U'\n' && previous == U'\n') {
            inside = false;
        } else if (!utf8::is_white_space(decoded.c) && !inside) {
            ++count;
            inside = true;
        }
        previous = decoded.c;
        i += decoded.len;
    }
    return count;
}

// Only closed, non-empty quotations count, marks included; two marks in a row open a quotation
// rather than close an empty one, so a stray pair does not throw off the pairing after it.
double quoted_share(std::string_view text)
{
    std::size_t quoted = 0;
    std::size_t running = 0;
    bool inside = false;
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = utf8::decode_lossy(text, i);
        i += decoded.len;
        if (!is_quotation_mark(decoded.c)) {
            running += inside ? utf8::utf16_units(decoded.c) : 0;
        } else if (!inside || running == 0) {
            inside = true;
            running = 0;
        } else {
            quoted += running + 2;
            inside = false;
        }
    }
    std::size_t const length = utf8::utf16_length(text);
    return length == 0 ? 0.0 : static_cast<double>(quoted) / static_cast<double>(length);
}

std::size_t adverb_count(std::string_view lowered)
{
    std::size_t count = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= lowered.size(); ++i) {
        if (i < lowered.size() && is_word_byte(lowered[i])) {
            continue;
        }
        std::string_view const word = lowered.substr(start, i - start);
        count += word.size() >= 3 && word.ends_with("ly") ? 1 : 0;
        start = i + 1;
    }
    return count;
}

int tier(std::size_t n) { return n >= 2 ? 2 : static_cast<int>(n); }
int holds(bool condition) { return condition ? 1 : 0; }
int number(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, 1'000'000)); }

}  // namespace

std::size_t count(std::string_view text, Words words)
{
    std::size_t total = 0;
    for (std::string_view const word : words) {
        for (std::size_t at = text.find(word); at != std::string_view::npos && !word.empty(); at = text.find(word, at + word.size())) {
            std::size_t const end = at + word.size();
            bool const clear_before = at == 0 || !is_word_byte(text[at - 1]);
            bool const clear_after = end == text.size() || !is_word_byte(text[end]);
            total += clear_before && clear_after ? 1 : 0;
        }
    }
    return total;
}

Analysis Analysis::of(std::string_view passage)
{
    std::string_view const text = utf8::trim_white_space(passage);
    Analysis analysis;
    if (text.empty()) {
        return analysis;
    }
    std::string const lowered = util::ascii::lowered(text);
    analysis.words = utf8::count_words(text);
    analysis.mean_sentence_length = sentence_mean(text);
    analysis.paragraphs = paragraph_count(text);
    analysis.dialogue_share = quoted_share(text);
    analysis.adverbs = adverb_count(lowered);
    analysis.perception = count(lowered, perception_words);
    analysis.expletives = count(lowered, expletive_openings);
    analysis.backstory = count(lowered, backstory_markers);
    analysis.emotions = count(lowered, named_emotions);
    analysis.telling = count(lowered, telling_verbs);
    analysis.questions = static_cast<std::size_t>(std::ranges::count(text, '?'));
    analysis.exclamations = static_cast<std::size_t>(std::ranges::count(text, '!'));
    analysis.uncertainty = count(lowered, uncertainty_words);
    analysis.conflict = count(lowered, conflict_words);
    return analysis;
}

int score(Analysis const& a, Rewrite rewrite)
{
    if (a.words < least_words) {
        return 0;
    }
    int const paragraphs = holds(a.paragraphs > 1);
    switch (rewrite) {
    case Rewrite::SharpenProse: {
        int const length = a.mean_sentence_length >= 18 ? 3 : a.mean_sentence_length >= 13 ? 2 : 0;
        return tier(a.adverbs) + tier(a.perception) + holds(a.expletives > 0) + length - holds(a.dialogue_share > 0.55);
    }
    case Rewrite::CutExposition:
        return number(a.telling) + holds(a.mean_sentence_length >= 16) + paragraphs + 2 * number(a.backstory) -
               2 * holds(a.dialogue_share > 0.35);
    case Rewrite::Dramatize:
        return number(a.telling) + holds(a.mean_sentence_length >= 16) + 2 * (number(a.emotions) + number(a.backstory)) -
               holds(a.dialogue_share > 0.45);
    case Rewrite::RaiseTension:
        return 2 * (number(a.questions) + number(a.exclamations) + number(a.uncertainty)) + number(a.conflict) +
               holds(a.dialogue_share >= 0.15) + paragraphs - holds(a.backstory > 1);
    default: return 0;
    }
}

std::vector<Rewrite> suggested(std::string_view passage)
{
    Analysis const analysis = Analysis::of(passage);
    std::array<std::pair<Rewrite, int>, scored.size()> ranked;
    std::ranges::transform(scored, ranked.begin(), [&](Rewrite rewrite) { return std::pair{rewrite, score(analysis, rewrite)}; });
    std::ranges::stable_sort(ranked, std::ranges::greater{}, &std::pair<Rewrite, int>::second);
    std::vector<Rewrite> offered;
    for (auto const& [rewrite, points] : ranked) {
        if (points >= least_score && offered.size() < most_suggested) {
            offered.push_back(rewrite);
        }
    }
    return offered;
}

}  // namespace assist::rewrite::suggestions
