// Reading the page around the caret: its sentences, the words before it and the text after.

#include <deque>

#include "assist/caret/analysis.h"
#include "assist/caret/analysis/text.h"
#include "assist/caret/analysis/units.h"
#include "util/utf8.h"

namespace assist::caret::analysis {

namespace {

constexpr std::size_t word_budget = 1000;

template <typename Texts>
std::string joined(Texts const& texts, std::string_view separator)
{
    std::string out;
    bool first = true;
    for (auto const& text : texts) {
        if (!first) {
            out += separator;
        }
        first = false;
        out += text;
    }
    return out;
}

std::string last_words_joined(std::vector<std::string_view> const& words)
{
    std::size_t const from = words.size() > word_budget ? words.size() - word_budget : 0;
    return joined(std::vector<std::string_view>(words.begin() + static_cast<std::ptrdiff_t>(from), words.end()), " ");
}

// The byte index of the last character of `text` for which `is` holds, if any.
template <typename Predicate>
std::optional<std::size_t> last_of(std::string_view text, Predicate is)
{
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        if (is(decoded.c)) {
            found = i;
        }
        i += decoded.len;
    }
    return found;
}

// The sentences of a piece as `SENTENCES` finds them, trimmed; the whole piece when none is found.
std::vector<std::string> sentences_of(std::string_view piece)
{
    icu::UnicodeString const text = pattern::unicode(piece);
    std::vector<std::string> found;
    for (auto const& [start, end] : text::sentences().matches(text)) {
        found.emplace_back(units::trim(pattern::utf8(text.tempSubStringBetween(start, end))));
    }
    if (found.empty()) {
        found.emplace_back(piece);
    }
    return found;
}

}  // namespace

std::string preceding_text(std::string_view raw)
{
    std::string_view const trimmed = units::trim(raw);
    auto const all_words = units::words(trimmed);
    if (all_words.size() < word_budget) {
        return std::string(trimmed);
    }
    if (auto const mark = raw.rfind("***"); mark != std::string_view::npos) {
        std::string_view const tail = units::trim(raw.substr(mark + 3));
        if (units::words(tail).size() >= 500) {
            return std::string(tail);
        }
    }
    std::deque<std::string> kept;
    std::size_t total = 0;
    std::optional<std::string_view> overflowing;
    std::size_t end = raw.size();
    for (;;) {
        std::size_t const cut = end == 0 ? std::string_view::npos : raw.rfind("\n\n", end - 1);
        std::size_t const start = cut == std::string_view::npos ? 0 : cut + 2;
        std::string_view const piece = units::trim(raw.substr(start, end - start));
        if (!piece.empty()) {
            std::size_t const words = units::words(piece).size();
            if (total + words > word_budget) {
                overflowing = piece;
                break;
            }
            kept.emplace_front(piece);
            total += words;
        }
        if (cut == std::string_view::npos) {
            break;
        }
        end = cut;
    }
    if (overflowing && total < 700) {
        auto const sentences = sentences_of(*overflowing);
        std::deque<std::string_view> taken;
        std::size_t count = 0;
        for (auto it = sentences.rbegin(); it != sentences.rend(); ++it) {
            count += units::words(*it).size();
            if (5 * count > 6 * (word_budget - total)) {
                break;
            }
            taken.push_front(*it);
        }
        if (!taken.empty()) {
            std::size_t words = 0;
            for (auto const sentence : taken) {
                words += units::words(sentence).size();
            }
            kept.emplace_front(joined(taken, " "));
            total += words;
        }
    }
    if (total >= 500) {
        return kept.empty() ? last_words_joined(all_words) : joined(kept, "\n\n");
    }
    std::string text = last_words_joined(all_words);
    if (auto const mark = last_of(text, text::is_sentence_mark)) {
        if (10 * units::units_before(text, *mark) > 3 * units::length(text)) {
            text.resize(*mark + 1);
        }
    }
    return std::string(units::trim(text));
}

std::string following_snippet(std::string_view raw)
{
    if (units::length(raw) <= 500) {
        return std::string(units::trim(raw));
    }
    // The characters that begin before unit 500, one of two units across it among them.
    std::string_view const cut = raw.substr(0, units::byte_at(raw, 500));
    auto const ending = [&](auto is, std::size_t least, bool after) -> std::optional<std::string_view> {
        auto const at = last_of(cut, is);
        if (!at || *at == 0 || units::units_before(cut, *at) <= least) {
            return std::nullopt;
        }
        return cut.substr(0, after ? *at + util::utf8::decode_lossy(cut, *at).len : *at);
    };
    std::optional<std::string_view> ended = ending(text::is_sentence_mark, 250, true);
    if (!ended) {
        ended = ending([](char32_t c) { return c == U'"'; }, 350, true);
    }
    if (!ended) {
        ended = ending([](char32_t c) { return c == U' '; }, 400, false);
    }
    return std::string(units::trim(ended.value_or(cut)));
}

CursorAnalysis analyze(Reader const& reader, Place place, document::Position position)
{
    CursorAnalysis analysis;
    std::string const& paragraph = place.current_paragraph;
    std::size_t const offset = place.cursor_offset_in_paragraph;
    analysis.current_sentence = text::current_sentence(paragraph, offset);
    analysis.cursor_offset_in_sentence = text::offset_in_sentence(paragraph, offset);
    analysis.previous_context = reader.previous_context(position);
    analysis.context_word_count = analysis.previous_context.word_count + units::words(paragraph).size();
    analysis.cursor_position = position;
    std::size_t const size = reader.content_size();
    analysis.total_document_length = size;
    analysis.position_metadata.is_near_page_end = (size > position ? size - position : 0) < 200;
    analysis.position_metadata.is_near_scene_break = reader.near_scene_break(position);
    analysis.is_empty_document = reader.is_empty();
    analysis.preceding_text = preceding_text(reader.text(position));
    analysis.following_snippet = position < size ? following_snippet(reader.read(position, size)) : std::string();
    analysis.place = std::move(place);
    return analysis;
}

}  // namespace assist::caret::analysis
