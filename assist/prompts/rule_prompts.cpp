// The suggested prompts read from the selected text alone.

#include "assist/prompts/rule_prompts.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "assist/rewrite/rewrite.h"
#include "assist/rewrite/suggestions.h"
#include "util/ascii.h"
#include "util/utf8.h"

namespace assist::prompts {

namespace rules {

using util::utf8::decode_lossy;

// The rules' own notion of a space: Unicode White_Space without NEXT LINE, and with the zero
// width no-break space that pasted text often carries as a byte order mark.
bool is_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Only the trailing set has sentence marks: "word." loses its dot, while ".word" keeps it and is
// then refused as a short selection.
constexpr std::u32string_view opening_marks = U"\"'\u201C\u201D\u2018\u2019(";
constexpr std::u32string_view closing_marks = U"\"'\u201C\u201D\u2018\u2019).,;:!?";

bool is_alphabetic(char32_t c)
{
    // Prose is mostly ASCII, whose letters need no lookup in the character database.
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    // Alphabetic is a wider property than "letter": it also takes in letter-like numbers and some
    // combining vowel signs.
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) != 0;
}

bool is_ascii(std::string_view word)
{
    // `char` may be signed, and a non-ASCII byte would then be negative and pass the comparison
    // without the cast.
    return std::ranges::all_of(word, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Full Unicode lower-casing (a word may grow, as "İ" does); text that ICU cannot take comes back
// as it was.
std::string lowered(std::string_view word)
{
    // Most words of prose are ASCII, whose lower case needs no conversion to UTF-16 and back.
    if (is_ascii(word)) {
        return util::ascii::lowered(word);
    }
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t units = 0;
    // With no buffer this call only measures the UTF-16 length. It reports an overflow error for
    // that, so the status must be reset before the second call, which would otherwise return at
    // once.
    u_strFromUTF8Lenient(nullptr, 0, &units, word.data(), static_cast<std::int32_t>(word.size()), &status);
    std::u16string source(static_cast<std::size_t>(units), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(source.data(), units, nullptr, word.data(), static_cast<std::int32_t>(word.size()), &status);
    if (U_FAILURE(status)) {
        return std::string(word);
    }
    // Lower-casing can lengthen a text, so each unit gets room for three, with one more for the
    // terminating zero. A result that still did not fit would be a failure, and the word would
    // come back unchanged.
    std::u16string lower(source.size() * 3 + 1, u'\0');
    status = U_ZERO_ERROR;
    std::int32_t const length = u_strToLower(lower.data(), static_cast<std::int32_t>(lower.size()), source.data(),
                                             units, "", &status);
    if (U_FAILURE(status)) {
        return std::string(word);
    }
    std::string out;
    for (std::int32_t i = 0; i < length; ++i) {
        char32_t c = lower[static_cast<std::size_t>(i)];
        // A surrogate pair is joined into one character before it is written as UTF-8; the extra
        // step skips its second half.
        if (U16_IS_LEAD(c) && i + 1 < length) {
            c = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(c, lower[static_cast<std::size_t>(i + 1)]));
            ++i;
        }
        util::utf8::append(out, c);
    }
    return out;
}

// The characters of a text with their byte offsets.
struct Char {
    char32_t c = 0;
    // A byte offset into the very text given to `chars_of`; `text_of` must be called with that
    // same text.
    std::size_t at = 0;
    std::size_t len = 1;
};

std::vector<Char> chars_of(std::string_view text)
{
    std::vector<Char> chars;
    // A text never has more characters than bytes, so this one allocation is enough.
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto const read = decode_lossy(text, i);
        chars.push_back({read.c, i, read.len});
        // Advancing by the bytes read, not by the decoded character's own size, keeps the offsets
        // true to the original bytes.
        i += read.len;
    }
    return chars;
}

// Runs of characters that are not spaces.
std::size_t words_in(std::span<Char const> chars)
{
    std::size_t words = 0;
    bool inside = false;
    for (Char const& ch : chars) {
        bool const space = is_space(ch.c);
        // A word is counted at its first character, so several spaces in a row add nothing: "a  b"
        // gives 2.
        words += (!space && !inside) ? 1 : 0;
        inside = !space;
    }
    return words;
}

// A character outside the Basic Multilingual Plane, such as most emoji, counts as two.
std::size_t utf16_units(std::span<Char const> chars)
{
    std::size_t units = 0;
    for (Char const& ch : chars) {
        units += util::utf8::utf16_units(ch.c);
    }
    return units;
}

// Cuts the original bytes from the first character to the end of the last, so `chars` must be an
// unbroken run of `text`. The empty case returns early because `front` and `back` need an element.
std::string text_of(std::string_view text, std::span<Char const> chars)
{
    if (chars.empty()) {
        return {};
    }
    return std::string(text.substr(chars.front().at, chars.back().at + chars.back().len - chars.front().at));
}

// The selection itself when it reads as one word or a short phrase, without the quotes and
// punctuation around it.
std::optional<std::string> short_selection(std::string_view text, std::span<Char const> chars)
{
    std::size_t first = 0;
    std::size_t last = chars.size();
    // For “Hello,” in curly quotes this loop drops the opening quote, and the next drops the
    // closing quote and then the comma, leaving Hello. A selection of nothing but marks ends up
    // empty and is refused below.
    while (first < last && (is_space(chars[first].c) || opening_marks.contains(chars[first].c))) {
        ++first;
    }
    while (last > first && (is_space(chars[last - 1].c) || closing_marks.contains(chars[last - 1].c))) {
        --last;
    }
    auto const word = chars.subspan(first, last - first);
    // More than 32 characters are more than 32 UTF-16 units: a long selection is turned away
    // before its words are counted.
    if (word.empty() || word.size() > 32 || words_in(word) >= 4 || utf16_units(word) > 32) {
        return std::nullopt;
    }
    // A sentence mark or line break left inside means more than a phrase: "Stop. Now" is refused,
    // though "Stop now." passes because its dot was already stripped.
    if (std::ranges::any_of(word, [](Char const& ch) { return ch.c == '\n' || ch.c == '.' || ch.c == '!' || ch.c == '?'; })) {
        return std::nullopt;
    }
    return text_of(text, word);
}

// Words of fewer than four letters are left out because `most_repeated` drops them before it looks
// here. A new word must be lower case and stand in alphabetical order.
constexpr std::array<std::string_view, 40> stop_words{
    "about", "after", "again", "because", "been",  "before", "being",   "could", "from",  "have",
    "into",  "just",  "like",  "more",    "much",  "only",   "over",    "said",  "some",  "than",
    "that",  "their", "them",  "then",    "there", "these",  "they",    "this",  "those", "through",
    "very",  "were",  "what",  "when",    "where", "which",  "while",   "with",  "would", "your"};

// The stop words are in alphabetical order, so those of one first letter stand together; a word
// is compared only with those.
bool is_stop_word(std::string_view word)
{
    // Built at compile time: each entry is the index of the first word of its letter. "could" is
    // word 7 and "from" word 8, so the entries for c, d, e and f are 7, 8, 8 and 8, and the ranges
    // of d and e are empty.
    static constexpr auto starts = [] {
        std::array<std::uint8_t, 27> at{};
        std::size_t i = 0;
        for (std::size_t letter = 0; letter < 26; ++letter) {
            at[letter] = static_cast<std::uint8_t>(i);
            // This walk depends on the order of the list: at a word out of place it would stop,
            // and that word and those after it would fall outside every range.
            while (i < stop_words.size() && static_cast<std::size_t>(stop_words[i].front() - 'a') == letter) {
                ++i;
            }
        }
        // The extra entry closes the range of "z", so that `letter + 1` can be read for every
        // letter.
        at[26] = static_cast<std::uint8_t>(i);
        return at;
    }();
    // The word must already be lower case. This test also keeps the table index between 0 and 25.
    if (word.empty() || word.front() < 'a' || word.front() > 'z') {
        return false;
    }
    auto const letter = static_cast<std::size_t>(word.front() - 'a');
    for (std::size_t i = starts[letter]; i < starts[letter + 1]; ++i) {
        if (stop_words[i] == word) {
            return true;
        }
    }
    return false;
}

// Apostrophes and hyphens hold a word together, so "don't" and "well-known" are one word each.
// Digits separate words.
bool is_word_letter(char32_t c) { return is_alphabetic(c) || c == U'\u2019' || c == '\'' || c == '-'; }

// Splits the text into words, counts their lower-case forms apart from short and stop words, and
// gives the most frequent one in lower case, so "River" and "river" count together.
std::optional<std::string> most_repeated(std::string_view text, std::span<Char const> chars)
{
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < chars.size();) {
        if (!is_word_letter(chars[i].c)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < chars.size() && is_word_letter(chars[end].c)) {
            ++end;
        }
        // The words are views into `text`; nothing is copied until a word is first counted.
        words.push_back(text.substr(chars[i].at, chars[end - 1].at + chars[end - 1].len - chars[i].at));
        i = end;
    }
    // All words count towards these twelve, also the short and stop words skipped later. In a
    // shorter text a repetition is not reported.
    if (words.size() < 12) {
        return std::nullopt;
    }
    // Counted in order of first appearance, so that the first of equal counts wins; a long
    // selection holds thousands of distinct words, so each is found by its hash.
    std::vector<std::pair<std::string, std::size_t>> counts;
    // Maps a word to its position in `counts`. Positions stay right when that vector grows, where
    // pointers to its elements would not.
    std::unordered_map<std::string, std::size_t> index;
    std::string lower;
    for (std::string_view word : words) {
        // The buffer is reused, so a word already counted costs no allocation.
        if (is_ascii(word)) {
            lower.assign(word);
            std::ranges::transform(lower, lower.begin(), [](char c) { return util::ascii::lower(c); });
        } else {
            lower = lowered(word);
        }
        if (util::utf8::utf16_length(lower) < 4 || is_stop_word(lower)) {
            continue;
        }
        // The size before the insertion is the position the new entry takes just below. For a word
        // already present `try_emplace` changes nothing and gives its old position.
        auto [found, added] = index.try_emplace(lower, counts.size());
        if (added) {
            counts.emplace_back(found->first, 0);
        }
        ++counts[found->second].second;
    }
    std::pair<std::string, std::size_t> const* best = nullptr;
    for (auto const& entry : counts) {
        // The strict comparison keeps the earlier word on a tie: with "river" and "stone" three
        // times each, the one that appears first is returned.
        if (best == nullptr || entry.second > best->second) {
            best = &entry;
        }
    }
    // `best` is null when every word was short or a stop word; a count of one is no repetition.
    if (best == nullptr || best->second < 2) {
        return std::nullopt;
    }
    return best->first;
}

// A capital A to Z followed by at least two small ASCII letters: "Ann" passes, while "Al", "NASA",
// "McCoy" and "Zoë" do not.
bool is_name(std::span<Char const> core)
{
    if (core.size() < 3 || core.front().c < 'A' || core.front().c > 'Z') {
        return false;
    }
    return std::ranges::all_of(core.subspan(1), [](Char const& ch) { return ch.c >= 'a' && ch.c <= 'z'; });
}

// Whether a token ends a sentence for the name rule: its last mark before any closing quote.
bool ends_sentence(std::span<Char const> token)
{
    // The token must not be empty, or this would wrap around; `first_name` passes only tokens with
    // at least one character.
    std::size_t last = token.size() - 1;
    char32_t const end = token[last].c;
    if (end == U'\u2019' || end == U'\u201D' || end == '"') {
        if (last == 0) {
            return false;
        }
        --last;
    }
    // For a token such as there.” this is the dot before the quote. Just one closing quote is
    // stepped over, and a colon ends a sentence too.
    char32_t const mark = token[last].c;
    return mark == '.' || mark == '!' || mark == '?' || mark == ':';
}

// Gives the first word that looks like a name and does not begin a sentence, since a capital there
// says nothing. In "Then Anna’s dog barked", "Then" is passed over and "Anna" is returned.
std::optional<std::string> first_name(std::string_view text, std::span<Char const> chars)
{
    // The selection's first word counts as the start of a sentence, wherever the selection begins.
    bool sentence_start = true;
    for (std::size_t i = 0; i < chars.size();) {
        if (is_space(chars[i].c)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < chars.size() && !is_space(chars[end].c)) {
            ++end;
        }
        auto const token = chars.subspan(i, end - i);
        i = end;
        char32_t const opening = token.front().c;
        // A word right after one of these quotes probably begins a quoted sentence, so its capital
        // is no sign of a name either.
        if (!sentence_start && opening != '"' && opening != U'\u2018' && opening != U'\u201C') {
            std::size_t first = 0;
            std::size_t last = token.size();
            // Takes off whatever surrounds the letters, so "(Anna)," becomes "Anna".
            while (first < last && !is_alphabetic(token[first].c)) {
                ++first;
            }
            while (last > first && !is_alphabetic(token[last - 1].c)) {
                --last;
            }
            auto core = token.subspan(first, last - first);
            // The possessive ending has to go before the name test, which an apostrophe would
            // fail.
            if (core.size() >= 2 && core.back().c == 's' &&
                (core[core.size() - 2].c == '\'' || core[core.size() - 2].c == U'\u2019')) {
                core = core.first(core.size() - 2);
            }
            if (is_name(core)) {
                return text_of(text, core);
            }
        }
        // Set after every token, also those not tested as names, because the next token's test
        // depends on it.
        sentence_start = ends_sentence(token);
    }
    return std::nullopt;
}

bool has_long_sentence(std::span<Char const> chars)
{
    std::size_t start = 0;
    // The loop runs one step past the last character so that a final sentence without an end mark
    // is counted too; the size is tested first, so that step reads no character.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i].c == '.' || chars[i].c == '!' || chars[i].c == '?') {
            // Thirty words are long, twenty-nine are not. Marks in a row, as in "...", enclose
            // empty runs of no words.
            if (words_in(chars.subspan(start, i - start)) >= 30) {
                return true;
            }
            start = i + 1;
        }
    }
    return false;
}

// Works on single bytes: those of a non-ASCII character are never part of a word, so "café" ends
// after "caf".
bool is_plain_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Only `word` is folded, so `lower` must already be in lower case.
bool equals_ascii_lower(std::string_view word, std::string_view lower)
{
    return word.size() == lower.size() &&
           std::ranges::equal(word, lower, [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

// Looks for a form of "to be" followed by a word in "-ed", and needs two such pairs. "The door was
// opened and the lamps were smashed" has two; "was written" does not count.
bool has_passive(std::string_view text)
{
    // Byte offsets are kept instead of the words themselves, because the text between two words is
    // examined as well.
    struct Word {
        std::size_t from;
        std::size_t to;
    };
    std::vector<Word> words;
    for (std::size_t i = 0; i < text.size();) {
        if (!is_plain_letter(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && is_plain_letter(text[end])) {
            ++end;
        }
        words.push_back({i, end});
        i = end;
    }
    constexpr std::array<std::string_view, 6> to_be{"is", "are", "was", "were", "been", "being"};
    auto const only_spaces = [](std::string_view between) {
        if (between.empty()) {
            return false;
        }
        // Decoded rather than read by byte, since spaces such as the no-break space take several
        // bytes. Anything else between the words, as the comma in "was, tired", breaks the pair.
        for (std::size_t i = 0; i < between.size();) {
            auto const read = decode_lossy(between, i);
            if (!is_space(read.c)) {
                return false;
            }
            i += read.len;
        }
        return true;
    };
    std::size_t matches = 0;
    // Written as `i + 1` so that a text with no words does not wrap the unsigned size.
    for (std::size_t i = 0; i + 1 < words.size();) {
        std::string_view const form = text.substr(words[i].from, words[i].to - words[i].from);
        std::string_view const next = text.substr(words[i + 1].from, words[i + 1].to - words[i + 1].from);
        bool const matched = std::ranges::any_of(to_be, [&](std::string_view be) { return equals_ascii_lower(form, be); }) &&
                             only_spaces(text.substr(words[i].to, words[i + 1].from - words[i].to)) && next.size() >= 3 &&
                             equals_ascii_lower(next.substr(next.size() - 2), "ed");
        matches += matched ? 1 : 0;
        // A matched pair is used up, while a failed one moves on by a single word: in "was being
        // followed" the first pair fails and "being followed" still matches.
        i += matched ? 2 : 1;
    }
    return matches >= 2;
}

// Measures how much of the text, in UTF-16 units, stands in double quotes, marks included. In “Hi”
// he is, the quotation has 4 of 10 units, a share of 0.4, which reaches the 0.3 needed.
bool mostly_dialogue(std::span<Char const> chars)
{
    std::size_t const total = utf16_units(chars);
    // An empty selection would otherwise divide by zero below.
    if (total == 0) {
        return false;
    }
    auto const is_quote = [](char32_t c) { return c == '"' || c == U'\u201C' || c == U'\u201D'; };
    std::size_t quoted = 0;
    for (std::size_t i = 0; i < chars.size();) {
        // A closing curly quote cannot open a quotation; the straight mark can both open and close
        // one.
        if (chars[i].c != '"' && chars[i].c != U'\u201C') {
            ++i;
            continue;
        }
        std::size_t close = i + 1;
        while (close < chars.size() && !is_quote(chars[close].c)) {
            ++close;
        }
        // An empty pair, an unclosed mark or a second opening mark counts nothing: the scan goes on
        // after the first mark, which may then open a quotation of its own.
        if (close == i + 1 || close == chars.size() || chars[close].c == U'\u201C') {
            ++i;
            continue;
        }
        // The two added units are the quote marks themselves.
        quoted += utf16_units(chars.subspan(i + 1, close - i - 1)) + 2;
        i = close + 1;
    }
    return static_cast<double>(quoted) / static_cast<double>(total) >= 0.3;
}

std::string in_quotes(std::string_view value) { return fmt::format("\u201C{}\u201D", value); }

// Takes candidates in order, without repeats, until three are taken.
class Picker {
public:
    // The order of the calls is the order of importance: once three are taken, later candidates
    // are dropped silently.
    void offer(std::string candidate)
    {
        if (taken_.size() < 3 && std::ranges::find(taken_, candidate) == taken_.end()) {
            taken_.push_back(std::move(candidate));
        }
    }
    // Callable only on an expiring picker, because it moves the list out and leaves nothing
    // dependable behind.
    std::vector<std::string> take() && { return std::move(taken_); }

private:
    std::vector<std::string> taken_;
};

std::string_view instruction(rewrite::Rewrite option)
{
    using rewrite::Rewrite;
    // A new option needs its own case: without one it falls through to the empty text, which
    // `edits` would offer as a prompt.
    switch (option) {
    case Rewrite::SharpenProse: return "Add power and precision to the prose";
    case Rewrite::SmoothFlow: return "Improve rhythm and readability";
    case Rewrite::Tighten: return "Remove unnecessary words";
    case Rewrite::Clarify: return "Make meaning clearer";
    case Rewrite::DeepenDescription: return "Add depth and sensory detail";
    case Rewrite::CutExposition: return "Reduce summary and backstory load";
    case Rewrite::Dramatize: return "Turn summary into action and scene beats";
    case Rewrite::AddInteriority: return "Deepen character thoughts and feelings";
    case Rewrite::StrengthenVoice: return "Reinforce narrative style and diction";
    case Rewrite::RaiseTension: return "Increase urgency and emotional pressure";
    case Rewrite::AddForeshadowing: return "Plant subtle hints for what comes next";
    case Rewrite::ImproveDialogue: return "Refine voice, rhythm, and exchange";
    case Rewrite::ChangePov: return "Shift the passage into a different viewpoint";
    case Rewrite::ChangeTense: return "Convert the passage to a different tense";
    }
    return {};
}

// There are three of these, so `questions` fills its list even when the text gives no signal at
// all.
constexpr std::array<std::string_view, 3> standing_questions{"How does this read to a new reader?", "What does this passage add?",
                                                             "What could be clearer here?"};

std::vector<std::string> questions(Signals const& signals)
{
    // A word or short phrase gets its own three questions, and the other signals are not looked
    // at.
    if (signals.word) {
        auto const word = in_quotes(*signals.word);
        return {fmt::format("Another word for {}", word), fmt::format("What does {} mean here?", word),
                fmt::format("Is {} the right word here?", word)};
    }
    Picker picker;
    // With the name Anna and a long sentence the result is "What do we know about Anna?", "Is this
    // hard to follow?" and the first standing question.
    if (signals.name) {
        picker.offer(fmt::format("What do we know about {}?", *signals.name));
    }
    if (signals.dialogue) {
        picker.offer("Does this dialogue sound natural?");
    }
    if (signals.repeated) {
        picker.offer(fmt::format("Is the repeated {} a problem?", in_quotes(*signals.repeated)));
    }
    if (signals.long_sentences) {
        picker.offer("Is this hard to follow?");
    }
    for (std::string_view question : standing_questions) {
        picker.offer(std::string(question));
    }
    return std::move(picker).take();
}

std::string_view trimmed(std::string_view text) { return util::utf8::trim_white_space(text); }

}  // namespace rules

Signals Signals::of(std::string_view text)
{
    std::string_view const t = rules::trimmed(text);
    // The offsets in `chars` count from the trimmed text, so the rules below must be given `t` and
    // not `text`.
    auto const chars = rules::chars_of(t);
    Signals signals;
    signals.word = rules::short_selection(t, chars);
    signals.repeated = rules::most_repeated(t, chars);
    // Depends on `word` being set first. A short selection needs no name, since both prompt lists
    // return before they would use it.
    if (!signals.word) {
        signals.name = rules::first_name(t, chars);
    }
    signals.long_sentences = rules::has_long_sentence(chars);
    signals.passive = rules::has_passive(t);
    signals.dialogue = rules::mostly_dialogue(chars);
    return signals;
}

// The same answer as `Signals::of(text).repeated`, without the work for the other signals.
std::optional<std::string> repeated_word(std::string_view text)
{
    std::string_view const t = rules::trimmed(text);
    return rules::most_repeated(t, rules::chars_of(t));
}

std::vector<std::string> edits(Signals const& signals, std::string_view text)
{
    if (signals.word) {
        auto const word = rules::in_quotes(*signals.word);
        return {fmt::format("Use a stronger word than {}", word), fmt::format("Make {} more specific", word),
                fmt::format("Rephrase {}", word)};
    }
    // Findings about this very text come first, then the rewrites suggested for it, then the
    // general ones.
    rules::Picker picker;
    if (signals.repeated) {
        picker.offer(fmt::format("Vary the repeated {}", rules::in_quotes(*signals.repeated)));
    }
    if (signals.long_sentences) {
        picker.offer("Break up the long sentences");
    }
    if (signals.passive) {
        picker.offer("Make the passive sentences active");
    }
    if (signals.dialogue) {
        picker.offer("Make the dialogue sound more natural");
    }
    for (rewrite::Rewrite option : rewrite::suggestions::suggested(text)) {
        picker.offer(std::string(rules::instruction(option)));
    }
    // These three differ from each other, so the list always reaches three; the picker drops any
    // already offered. If "Tighten" is the sole earlier candidate, the result is Tighten,
    // DeepenDescription, Clarify.
    for (rewrite::Rewrite option : {rewrite::Rewrite::DeepenDescription, rewrite::Rewrite::Clarify, rewrite::Rewrite::Tighten}) {
        picker.offer(std::string(rules::instruction(option)));
    }
    return std::move(picker).take();
}

PromptSuggestions rule_prompts(std::string_view text)
{
    // Read once and used for both lists, so the questions and the edits rest on the same findings.
    Signals const signals = Signals::of(text);
    return {.ask = rules::questions(signals), .instruct = edits(signals, text)};
}

}  // namespace assist::prompts
