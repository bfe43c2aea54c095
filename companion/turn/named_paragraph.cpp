// Which paragraph a message to the companion names.

#include "companion/turn/named_paragraph.h"

#include <algorithm>
#include <array>
#include <utility>

#include "document/text.h"
#include "util/utf8.h"
#include "util/whole_number.h"

namespace workspace::vael::named_paragraph {

namespace {

bool lower_letter(char c) { return c >= 'a' && c <= 'z'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool word_byte(char c) { return lower_letter(c) || (c >= 'A' && c <= 'Z') || digit(c) || c == '_'; }

bool letters(std::string_view word) { return !word.empty() && std::ranges::all_of(word, lower_letter); }
bool digits(std::string_view word) { return !word.empty() && std::ranges::all_of(word, digit); }

bool ordinal_digits(std::string_view word)
{
    for (std::string_view const suffix : {"st", "nd", "rd", "th"}) {
        if (word.ends_with(suffix) && digits(word.substr(0, word.size() - suffix.size()))) {
            return true;
        }
    }
    return false;
}

// A word and the one right after it with nothing but white space between.
bool pair_at(std::vector<Word> const& list, std::size_t i, std::string_view first, std::string_view second)
{
    return i + 1 < list.size() && list[i].text == first && list[i + 1].text == second && list[i + 1].spaced;
}

}  // namespace

std::vector<Word> words(std::string_view message)
{
    std::vector<Word> list;
    std::size_t i = 0;
    std::size_t previous_end = 0;
    while (i < message.size()) {
        if (!word_byte(message[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < message.size() && word_byte(message[end])) {
            ++end;
        }
        auto const between = message.substr(previous_end, i - previous_end);
        bool const spaced = !between.empty() && util::utf8::trim_white_space(between).empty();
        list.push_back(Word{message.substr(i, end - i), spaced});
        previous_end = end;
        i = end;
    }
    return list;
}

std::optional<std::uint64_t> place_of(std::string_view word)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> named{{
        {"first", "one"}, {"second", "two"}, {"third", "three"}, {"fourth", "four"},
        {"fifth", "five"}, {"sixth", "six"}, {"seventh", "seven"}, {"eighth", "eight"},
        {"ninth", "nine"}, {"tenth", "ten"}, {"eleventh", "eleven"}, {"twelfth", "twelve"},
    }};
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (word == named[i].first || word == named[i].second) {
            return i + 1;
        }
    }
    std::string_view number = word;
    if (ordinal_digits(word)) {
        number.remove_suffix(2);
    }
    if (!digits(number)) {
        return std::nullopt;
    }
    auto const value = util::whole_number<std::uint64_t>(number);
    if (!value || *value == 0) {
        return std::nullopt;
    }
    return *value;
}

std::vector<Range> page_paragraphs(document::Node const& root)
{
    using Type = document::NodeKind::Type;
    std::vector<Range> list;
    document::Position position = 0;
    for (document::Node const& block : root->children()) {
        auto const start = position;
        position += block->size();
        auto const type = block->kind().type();
        if (type == Type::Heading || block->is_leaf()) {
            continue;
        }
        Range const range{start + 1, start + block->size() - 1};
        // The positions come from the document itself, so the text between them always resolves.
        auto const text = document::text::text_between(root, range.from, range.to, "", "\n");
        if (!text || util::utf8::trim_white_space(*text).empty()) {
            continue;
        }
        list.push_back(range);
    }
    return list;
}

std::optional<Named> named(std::string_view message, std::function<std::optional<std::uint64_t>()> const& caret_paragraph)
{
    auto const list = words(message);
    if (list.size() < 2) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        for (std::string_view const last : {"last", "final", "closing"}) {
            if (pair_at(list, i, last, "paragraph")) {
                return Named{Which::last, 0};
            }
        }
    }
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (pair_at(list, i, "opening", "paragraph")) {
            return Named{Which::number, 1};
        }
    }
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].text != "paragraph" || !list[i].spaced) {
            continue;
        }
        auto const before = list[i - 1].text;
        if (letters(before) || ordinal_digits(before)) {
            if (auto const place = place_of(before)) {
                return Named{Which::number, *place};
            }
            break;
        }
    }
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].text != "paragraph" || !list[i + 1].spaced) {
            continue;
        }
        auto const after = list[i + 1].text;
        if (letters(after) || digits(after)) {
            if (auto const place = place_of(after)) {
                return Named{Which::number, *place};
            }
            break;
        }
    }
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (pair_at(list, i, "this", "paragraph") || pair_at(list, i, "current", "paragraph")) {
            if (auto const number = caret_paragraph()) {
                return Named{Which::number, *number};
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> holding(std::vector<Range> const& paragraphs, document::Position position)
{
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (paragraphs[i].from <= position && position <= paragraphs[i].to) {
            return i + 1;
        }
    }
    return std::nullopt;
}

std::optional<document::Position> start_of(std::vector<Range> const& paragraphs, Named named)
{
    if (paragraphs.empty()) {
        return std::nullopt;
    }
    if (named.which == Which::last) {
        return paragraphs.back().from;
    }
    if (named.number < 1 || named.number > paragraphs.size()) {
        return std::nullopt;
    }
    return paragraphs[named.number - 1].from;
}

}  // namespace workspace::vael::named_paragraph
