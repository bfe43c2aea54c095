// Which rewrites to suggest for a passage, from plain measures of it.

#include "assist/rewrite/suggestions.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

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

namespace {

// Whether `text` begins with `word`, whose first byte is known to match. Compared byte by byte:
// the entries are short and most differ in their second byte, where a call to compare whole
// ranges costs more than it finds.
bool same_after_first(std::string_view word, std::string_view text)
{
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (word[i] != text[i]) {
            return false;
        }
    }
    return true;
}

// Counts each list's whole-word occurrences in one walk over the text. A match counts only with
// no word byte before it, so an entry that starts with a word byte can only match where a word
// starts: at each start only the entries beginning with its byte are tried. `next` keeps each
// entry's matches from overlapping, as a search left to right would.
void count_each(std::string_view text, std::span<Words const> lists, std::span<std::size_t> totals)
{
    struct Entry {
        std::string_view word;
        std::size_t list;
        std::size_t next = 0;
    };
    std::array<std::vector<Entry>, 128> by_first{};
    for (std::size_t list = 0; list < lists.size(); ++list) {
        totals[list] = 0;
        for (std::string_view const word : lists[list]) {
            if (word.empty()) {
                continue;
            }
            if (is_word_byte(word.front())) {
                by_first[static_cast<unsigned char>(word.front())].push_back({word, list});
                continue;
            }
            for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + word.size())) {
                std::size_t const end = at + word.size();
                bool const clear_before = at == 0 || !is_word_byte(text[at - 1]);
                bool const clear_after = end == text.size() || !is_word_byte(text[end]);
                totals[list] += clear_before && clear_after ? 1 : 0;
            }
        }
    }
    bool previous_in_word = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        bool const in_word = is_word_byte(text[at]);
        if (in_word && !previous_in_word) {
            for (Entry& entry : by_first[static_cast<unsigned char>(text[at])]) {
                std::size_t const end = at + entry.word.size();
                if (at >= entry.next && end <= text.size() && same_after_first(entry.word, text.substr(at)) &&
                    (end == text.size() || !is_word_byte(text[end]))) {
                    ++totals[entry.list];
                    entry.next = end;
                }
            }
        }
        previous_in_word = in_word;
    }
}

}  // namespace

std::size_t count(std::string_view text, Words words)
{
    std::size_t total = 0;
    count_each(text, std::span(&words, 1), std::span(&total, 1));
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
    std::array<Words, 7> const lists{perception_words, expletive_openings, backstory_markers, named_emotions,
                                     telling_verbs,    uncertainty_words,  conflict_words};
    std::array<std::size_t, lists.size()> counts{};
    count_each(lowered, lists, counts);
    analysis.perception = counts[0];
    analysis.expletives = counts[1];
    analysis.backstory = counts[2];
    analysis.emotions = counts[3];
    analysis.telling = counts[4];
    analysis.questions = static_cast<std::size_t>(std::ranges::count(text, '?'));
    analysis.exclamations = static_cast<std::size_t>(std::ranges::count(text, '!'));
    analysis.uncertainty = counts[5];
    analysis.conflict = counts[6];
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
