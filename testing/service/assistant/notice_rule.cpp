// The assistant's notices on a finished paragraph.

#include "testing/service/assistant/notice_rule.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <utility>
#include <vector>

#include "testing/service/assistant/page_reading.h"
#include "util/utf8.h"

namespace standin::assistant {

namespace {

// Compared with lower-cased words, so new entries must be lower case.
constexpr std::array colours{"red",    "blue",   "green", "yellow", "black", "white", "grey",
                             "gray",   "brown",  "purple", "orange", "pink", "silver", "golden"};

// Present forms and their past, for the tense rule.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> verbs{{
    {"is", "was"},        {"are", "were"},       {"has", "had"},       {"says", "said"},     {"goes", "went"},
    {"comes", "came"},    {"sees", "saw"},       {"takes", "took"},    {"knows", "knew"},    {"stands", "stood"},
    {"runs", "ran"},      {"walks", "walked"},   {"looks", "looked"},  {"opens", "opened"},  {"turns", "turned"},
    {"waits", "waited"},  {"smiles", "smiled"},  {"holds", "held"},
}};

// How far back dropped_thread looks for a recent mention, in characters and not bytes.
constexpr std::size_t thread_window = 2'000;

// A word of the text with where its letters stand: punctuation around it is left out.
struct Word {
    // Byte offsets into the text words_in was given, with `to` one past the end; they mean nothing
    // against another text.
    std::size_t from = 0;
    std::size_t to = 0;
    std::string bare;  // lower case
};

// Every byte of a multi-byte UTF-8 character has its high bit set and is kept, so trimming never
// cuts through one.
bool is_kept(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c & 0x80);
}

std::vector<Word> words_in(std::string_view text)
{
    std::vector<Word> out;
    for (auto const word : words_of(text)) {
        // The offset comes from pointer arithmetic, so words_of must return views into `text`
        // itself and not into a copy.
        std::size_t from = static_cast<std::size_t>(word.data() - text.data());
        std::size_t to = from + word.size();
        while (from < to && !is_kept(text[from])) {
            ++from;
        }
        while (to > from && !is_kept(text[to - 1])) {
            --to;
        }
        // A word of ASCII punctuation alone, such as "--", is dropped, so neighbours in the result
        // may have more than a space between them in the text. It also means no Word is empty,
        // which tense() relies on when it reads a first letter.
        if (from < to) {
            out.push_back({from, to, bare(text.substr(from, to - from))});
        }
    }
    return out;
}

bool is_colour(std::string_view word) { return std::ranges::find(colours, word) != colours.end(); }

// The colour the noun last had in the text before ("a red door", "the red door"), when it
// differs from `colour`.
std::optional<std::string> earlier_colour(std::vector<Word> const& before, std::string_view noun, std::string_view colour)
{
    std::optional<std::string> found;
    // Runs to the end without stopping, so the last mention wins: after "a red door" and then "the
    // blue door" the earlier colour is blue.
    for (std::size_t i = 1; i < before.size(); ++i) {
        if (before[i].bare == noun && is_colour(before[i - 1].bare)) {
            found = before[i - 1].bare;
        }
    }
    // Only that last mention is compared, and an empty result never equals a colour, so it falls
    // through to the return below.
    if (found == colour) {
        return std::nullopt;
    }
    return found;
}

// Looks for "the", a colour and a noun in a row, and stops at the first noun that last had another
// colour. After "a red door", "the blue door" is quoted with "the red door" as its fix. The text
// before needs no "the", only the colour right before the noun.
std::optional<ParagraphNotice> continuity(std::string_view paragraph, std::vector<Word> const& words, std::string_view before)
{
    auto const earlier_words = words_in(before);
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (words[i - 2].bare != "the" || !is_colour(words[i - 1].bare)) {
            continue;
        }
        auto const earlier = earlier_colour(earlier_words, words[i].bare, words[i - 1].bare);
        if (!earlier) {
            continue;
        }
        std::string const quote(paragraph.substr(words[i - 2].from, words[i].to - words[i - 2].from));
        std::string fix = quote;
        // Word offsets count from the paragraph's start but the fix starts at "the", so that start
        // is taken off: in "the blue door" the colour stands at 4.
        auto const colour_at = words[i - 1].from - words[i - 2].from;
        fix.replace(colour_at, words[i - 1].to - words[i - 1].from, *earlier);
        return ParagraphNotice{"continuity", quote, fmt::format("Earlier the {} was {}.", words[i].bare, *earlier), fix};
    }
    return std::nullopt;
}

std::optional<std::string_view> past_of(std::string_view word)
{
    for (auto const& [present, past] : verbs) {
        if (present == word) {
            return past;
        }
    }
    return std::nullopt;
}

bool is_past(std::string_view word)
{
    // Irregular forms come from the table, regular ones from their ending; the length test keeps
    // short words such as "red" and "bed" out.
    return std::ranges::any_of(verbs, [&](auto const& verb) { return verb.second == word; }) ||
           (word.size() > 3 && word.ends_with("ed"));
}

std::optional<ParagraphNotice> tense(std::string_view paragraph, std::vector<Word> const& words)
{
    // One past form is not enough to call the paragraph past. "She walked in and looked up. He
    // smiles." has two, so "smiles" is reported with "smiled" as its fix.
    auto const past = std::ranges::count_if(words, [](Word const& word) { return is_past(word.bare); });
    if (past < 2) {
        return std::nullopt;
    }
    for (auto const& word : words) {
        auto const fix = past_of(word.bare);
        if (!fix) {
            continue;
        }
        std::string const quote(paragraph.substr(word.from, word.to - word.from));
        std::string replacement(*fix);
        // The table's past forms start with a lower-case letter, so the capital is carried over:
        // "Is" becomes "Was".
        if (quote[0] >= 'A' && quote[0] <= 'Z') {
            replacement[0] = static_cast<char>(replacement[0] - 'a' + 'A');
        }
        return ParagraphNotice{"tense", quote, fmt::format("The paragraph tells of the past, but \u201c{}\u201d is present.", quote),
                               replacement};
    }
    return std::nullopt;
}

// A capitalised word of two letters or more that the texts never write in lower case.
bool is_name(std::string_view text, Word const& word, std::vector<Word> const& all)
{
    // The word and `all` must both have been measured on `text`, as their offsets are read in it.
    // A word such as "The" at a sentence's start is ruled out once "the" appears anywhere.
    char const first = text[word.from];
    if (first < 'A' || first > 'Z' || word.bare.size() < 2) {
        return false;
    }
    return std::ranges::none_of(all, [&](Word const& other) {
        return other.bare == word.bare && text[other.from] >= 'a' && text[other.from] <= 'z';
    });
}

// Steps back one whole character at a time, so the cut never falls inside one; a shorter text is
// returned whole.
std::string_view last_chars(std::string_view text, std::size_t limit)
{
    std::size_t start = text.size();
    for (std::size_t kept = 0; start > 0 && kept < limit; ++kept) {
        start = util::utf8::previous_char_start(text, start);
    }
    return text.substr(start);
}

std::optional<ParagraphNotice> dropped_thread(std::vector<Word> const& words, std::string_view before)
{
    auto const earlier = words_in(before);
    // These offsets count from the tail's start and not from `before`, so only the bare words may
    // be used.
    auto const recent = words_in(last_chars(before, thread_window));
    std::vector<std::string> asked;
    for (auto const& word : earlier) {
        // Each name is judged once, at its first mention; it is noted before the counts below, so
        // one that fails them is not counted again.
        if (!is_name(before, word, earlier) || std::ranges::find(asked, word.bare) != asked.end()) {
            continue;
        }
        asked.push_back(word.bare);
        auto const named = [&](Word const& other) { return other.bare == word.bare; };
        // A name is a thread only after three mentions, and it is dropped only if both the recent
        // stretch and the new paragraph lack it.
        if (std::ranges::count_if(earlier, named) < 3 || std::ranges::any_of(recent, named) || std::ranges::any_of(words, named)) {
            continue;
        }
        std::string const name(before.substr(word.from, word.to - word.from));
        // The quote is empty and there is no fix, because the name does not stand in the
        // paragraph.
        return ParagraphNotice{"dropped_thread", "", fmt::format("We haven't seen {} for a while.", name), std::nullopt};
    }
    return std::nullopt;
}

// Compares lower-cased neighbours, so "The the" is found too; the fix keeps the first of the two
// as written, "The".
std::optional<ParagraphNotice> voice(std::string_view paragraph, std::vector<Word> const& words)
{
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].bare != words[i - 1].bare) {
            continue;
        }
        std::string const quote(paragraph.substr(words[i - 1].from, words[i].to - words[i - 1].from));
        std::string const once(paragraph.substr(words[i - 1].from, words[i - 1].to - words[i - 1].from));
        return ParagraphNotice{"voice", quote, fmt::format("\u201c{}\u201d says the same word twice.", quote), once};
    }
    return std::nullopt;
}

std::string striking(std::string_view paragraph)
{
    for (auto const& sentence : sentences_in(paragraph)) {
        auto const text = util::utf8::trim_white_space(sentence.text);
        // The empty test is needed because a blank sentence has no words and would pass the limit
        // of six. The first short sentence wins, and the result is empty when there is none.
        if (!text.empty() && words_of(text).size() <= 6) {
            return std::string(text);
        }
    }
    return {};
}

}  // namespace

// The rules run in a fixed order and the first hit ends the reading, so a paragraph gets one
// notice at most, and a striking sentence only when it gets none. With nothing before the
// paragraph, the colour and thread rules find nothing to compare and the others still apply.
ParagraphReading notice_for(std::string_view paragraph, std::string_view before, bool watch_voice)
{
    auto const words = words_in(paragraph);
    if (auto found = continuity(paragraph, words, before)) {
        return {std::move(found), ""};
    }
    if (auto found = tense(paragraph, words)) {
        return {std::move(found), ""};
    }
    if (auto found = dropped_thread(words, before)) {
        return {std::move(found), ""};
    }
    // The switch covers only the repeated-word rule; the three above run either way.
    if (watch_voice) {
        if (auto found = voice(paragraph, words)) {
            return {std::move(found), ""};
        }
    }
    return {std::nullopt, striking(paragraph)};
}

}  // namespace standin::assistant
