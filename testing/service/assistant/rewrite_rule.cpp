// The assistant's rewrite versions.

#include "testing/service/assistant/rewrite_rule.h"

#include <algorithm>
#include <cmath>

#include "testing/service/assistant/page_reading.h"
#include "util/utf8.h"

namespace standin::assistant {

namespace {

// Tightens a passage by dropping filler words and cutting long sentences at commas and
// conjunctions. The text goes down from tightened by line, then by sentence, where without_filler
// runs before split, so limits apply to the words that remain. A higher v means a lower word limit
// and more cuts. rewrite_versions and tighter_sentence both raise v in search of a result that
// differs.
constexpr std::array<std::string_view, 11> conjunctions{"and", "but", "or", "nor", "so", "yet", "because", "while", "although", "though", "whereas"};

// From this v on every sentence with a comma or conjunction is split; later versions are the same.
constexpr std::uint32_t hardest = 6;

// How many versions one request may ask the stand-in for, whatever its "num_versions" says.
constexpr std::uint32_t most_versions = 16;

// The limit is 40 words at 1, 32 at 2 and 8 at 5, then 0. The early case also keeps the unsigned
// subtraction from wrapping at 7 and above.
std::size_t word_limit(std::uint32_t v) { return v >= hardest ? 0 : 48 - 8 * std::size_t{v}; }

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ends_sentence(char c) { return c == '.' || c == '!' || c == '?'; }

// The word is stripped and lowered before the search, so "But," matches "but"; list entries must
// be in lower case themselves.
template <std::size_t N>
bool listed(std::array<std::string_view, N> const& list, std::string_view word)
{
    return std::ranges::find(list, bare(word)) != list.end();
}

// Skips leading punctuation, so a word with a quotation mark in front gets its capital after the
// mark.
void capitalise(std::string& word)
{
    auto letter = std::ranges::find_if(word, is_letter);
    if (letter != word.end() && *letter >= 'a' && *letter <= 'z') {
        *letter = static_cast<char>(*letter - 'a' + 'A');
    }
}

bool starts_capitalised(std::string_view word)
{
    auto letter = std::ranges::find_if(word, is_letter);
    return letter != word.end() && *letter >= 'A' && *letter <= 'Z';
}

using Words = std::vector<std::string>;

// The sentence without its filler words. Punctuation a dropped word carried stays: an opening
// quote moves to the next word, a sentence's end to the word before; a capital moves on with the
// sentence's start.
Words without_filler(std::vector<std::string_view> const& words)
{
    Words kept;
    std::string opening;
    bool capital = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view const word = words[i];
        if (!listed(filler_words, word)) {
            kept.push_back(opening + std::string(word));
            opening.clear();
            if (capital) {
                capitalise(kept.back());
                capital = false;
            }
            continue;
        }
        // A filler word is ASCII letters inside punctuation (`bare` keeps every other character).
        auto const first_letter = static_cast<std::size_t>(std::ranges::find_if(word, is_letter) - word.begin());
        std::size_t const after_letters = word.find_last_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") + 1;
        // Gathers over several filler words in a row until a kept word takes it.
        opening += word.substr(0, first_letter);
        // Only a capital at the sentence's start is passed on; one on a filler word further in
        // goes with the word.
        capital = capital || (kept.empty() && starts_capitalised(word));
        std::string_view const closing = word.substr(after_letters);
        // A comma or semicolon alone disappears with its filler word. A full stop moves back, and
        // the comma before it gives way: "tired," followed by a filler word with a full stop
        // becomes "tired.".
        if (closing.find_first_not_of(",;") != std::string_view::npos && !kept.empty()) {
            while (!kept.back().empty() && (kept.back().back() == ',' || kept.back().back() == ';')) {
                kept.back().pop_back();
            }
            kept.back() += closing;
        }
    }
    return kept;
}

// Where a sentence may be cut: after a comma or before a conjunction, never at either end.
std::vector<std::size_t> cuts(Words const& words)
{
    std::vector<std::size_t> found;
    // Starting at 1 leaves at least one word on both sides of a cut, which is what lets the
    // recursion in split end.
    for (std::size_t at = 1; at < words.size(); ++at) {
        std::string const& before = words[at - 1];
        // A stray "," of its own would leave the first piece without a word to end.
        if (before.find_first_not_of(",;") == std::string::npos) {
            continue;
        }
        bool const comma = before.ends_with(',') || before.ends_with(';');
        bool const conjunction = listed(conjunctions, words[at]) && !ends_sentence(before.back());
        if (comma || conjunction) {
            found.push_back(at);
        }
    }
    return found;
}

void split(Words words, std::size_t limit, std::vector<Words>& out)
{
    auto const found = cuts(words);
    // With a limit of 0 the cutting goes on until no cut is left.
    if (words.size() <= limit || found.empty()) {
        out.push_back(std::move(words));
        return;
    }
    double const middle = static_cast<double>(words.size()) / 2;
    // Takes the cut nearest the middle. Ten words with cuts at 3 and 6 are cut at 6; with cuts at
    // 4 and 6, equally near, the earlier wins.
    std::size_t const at = *std::ranges::min_element(found, {}, [middle](std::size_t cut) {
        return std::abs(static_cast<double>(cut) - middle);
    });
    // The right half is copied out before the resize discards it.
    Words right(words.begin() + static_cast<std::ptrdiff_t>(at), words.end());
    words.resize(at);
    std::string& end = words.back();
    while (end.ends_with(',') || end.ends_with(';')) {
        end.pop_back();
    }
    if (!ends_sentence(end.back())) {
        end += '.';
    }
    capitalise(right.front());
    // The left half goes first, so the pieces come out in reading order.
    split(std::move(words), limit, out);
    split(std::move(right), limit, out);
}

std::string tightened_sentence(std::string_view sentence, std::size_t limit)
{
    auto const words = words_of(sentence);
    Words kept = without_filler(words);
    if (kept.empty()) {
        return std::string(sentence);  // a sentence of filler alone is kept: cutting it is the writer's call
    }
    // Returning the original rather than joined words keeps the writer's own spacing.
    if (kept.size() == words.size() && kept.size() <= limit) {
        return std::string(sentence);
    }
    // Has to be worked out before the words are moved into split.
    bool const dropped = kept.size() != words.size();
    std::vector<Words> pieces;
    split(std::move(kept), limit, pieces);
    if (!dropped && pieces.size() == 1) {
        return std::string(sentence);  // long, but with nowhere to cut
    }
    std::string out;
    for (auto const& piece : pieces) {
        for (auto const& word : piece) {
            out += (out.empty() ? "" : " ") + word;
        }
    }
    return out;
}

std::string tightened_line(std::string_view line, std::size_t limit)
{
    std::string out;
    std::size_t at = 0;
    for (auto const& sentence : sentences_in(line)) {
        // Sentence positions count UTF-16 units, not bytes, so the sentence is looked up again.
        // Searching from the end of the last one lets a repeated sentence find its own copy.
        std::size_t const found = line.find(sentence.text, at);
        if (found == std::string_view::npos) {
            continue;
        }
        // White space between sentences is carried over as it stands.
        out += line.substr(at, found - at);
        out += tightened_sentence(sentence.text, limit);
        at = found + sentence.text.size();
    }
    out += line.substr(at);
    return out;
}

}  // namespace

std::string tightened(std::string_view text, std::uint32_t v)
{
    std::size_t const limit = word_limit(v);
    std::string out;
    for (std::size_t at = 0;;) {
        std::size_t const line_feed = text.find('\n', at);
        // Without a further line feed the length is huge, and substr stops at the text's end. Line
        // breaks are copied back, so blank lines survive.
        out += tightened_line(text.substr(at, line_feed - at), limit);
        if (line_feed == std::string_view::npos) {
            return out;
        }
        out += '\n';
        at = line_feed + 1;
    }
}

std::optional<std::string> tighter_sentence(std::string_view sentence)
{
    // Starts at the mildest limit, so the result is the least cut version that differs from the
    // sentence.
    for (std::uint32_t v = 1; v <= hardest; ++v) {
        if (std::string tighter = tightened(sentence, v); tighter != sentence) {
            return tighter;
        }
    }
    return std::nullopt;
}

std::vector<RewriteVersion> rewrite_versions(std::string_view text, std::uint32_t count, std::uint32_t first,
                                             std::vector<std::string> const& avoid_texts)
{
    std::string_view const passage = util::utf8::trim_white_space(text);
    std::vector<std::string> taken;
    for (auto const& avoided : avoid_texts) {
        // Trimmed like the passage, so white space at the ends doesn't hide a repeat.
        taken.emplace_back(util::utf8::trim_white_space(avoided));
    }
    std::vector<RewriteVersion> versions;
    for (std::uint32_t i = 0; i < std::min(count, most_versions); ++i) {
        std::uint32_t const number = first + i;
        // Number 0 is worked as 1 but still reported as 0.
        std::uint32_t v = std::max<std::uint32_t>(number, 1);
        std::string version = tightened(passage, v);
        // Raises v until the version is new. A 20-word sentence with a comma and no filler stays
        // whole down to the limit of 24, so version 1 is the passage itself and version 2 climbs
        // to 4, where the limit of 16 cuts it. At the hardest setting a repeat is accepted.
        while (v < hardest && std::ranges::find(taken, version) != taken.end()) {
            version = tightened(passage, ++v);
        }
        std::vector<std::string> warnings;
        if (version == passage) {
            warnings.emplace_back("Nothing to tighten.");
        }
        // Stored as a copy before the next line moves the version away, so later versions avoid it
        // too.
        taken.push_back(version);
        versions.push_back({number, std::move(version), std::move(warnings)});
    }
    return versions;
}

}  // namespace standin::assistant
