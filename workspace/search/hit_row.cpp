// One search hit made ready for its row.

#include "workspace/search/hit_row.h"

#include <string>

#include <fmt/format.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "util/utf8.h"

namespace workspace::search::hit_row {

using api::search::SearchHit;
using vorn::TextRange;

namespace {

// One character of a text with its full lower-case mapping, which may be several characters. Short
// strings stay inline, so lowering a title allocates only its vector.
struct Lowered {
    // Both are byte offsets into the original text, with end exclusive. Highlights are built from
    // them, so a mapping longer than its source cannot shift a range.
    std::size_t start;
    std::size_t end;
    std::u16string lower;
};

std::u16string lower_case(char32_t c)
{
    // ASCII is mapped directly and skips the ICU call; a character that is not a capital letter
    // comes back unchanged.
    if (c < 0x80) {
        return std::u16string(1, static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
    }
    // Two units are enough for one code point: those above U+FFFF take a surrogate pair, the
    // others a single unit.
    UChar source[2];
    int32_t length = 0;
    [[maybe_unused]] UBool error = false;
    U16_APPEND(source, length, 2, static_cast<UChar32>(c), error);
    UChar mapped[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t const units = u_strToLower(mapped, 8, source, length, "", &status);
    // A mapping that fails falls back to the character itself, so it can still match an identical
    // character.
    if (U_FAILURE(status) || units > 8) {
        return std::u16string(source, source + length);
    }
    return std::u16string(mapped, mapped + units);
}

std::vector<Lowered> lowered(std::string_view text)
{
    std::vector<Lowered> out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        auto const c = util::utf8::decode_lossy(text, at);
        out.push_back({at, at + c.len, lower_case(c.c)});
        at += c.len;
    }
    return out;
}

// Splits the query on white space into views of it, so the query must outlive the result. Runs of
// spaces yield no empty words: "  red fox " gives "red" and "fox".
std::vector<std::string_view> words(std::string_view query)
{
    std::vector<std::string_view> out;
    std::size_t start = std::string_view::npos;
    for (std::size_t at = 0; at < query.size();) {
        auto const c = util::utf8::decode_lossy(query, at);
        bool const space = util::utf8::is_white_space(c.c);
        if (space && start != std::string_view::npos) {
            out.push_back(query.substr(start, at - start));
            start = std::string_view::npos;
        } else if (!space && start == std::string_view::npos) {
            start = at;
        }
        at += c.len;
    }
    // A last word with no space after it is still open when the loop ends and is added here.
    if (start != std::string_view::npos) {
        out.push_back(query.substr(start));
    }
    return out;
}

// Byte offsets of the text by UTF-16 offset; a unit inside a surrogate pair has none.
constexpr std::size_t inside_pair = std::size_t(-1);

// For an ASCII letter, a four-byte character and another ASCII letter the table is 0, 1,
// inside_pair, 5, 6. The last entry is the text's length, so a range may end at the very end.
std::vector<std::size_t> bytes_by_utf16(std::string_view text)
{
    std::vector<std::size_t> out;
    out.reserve(text.size() + 1);
    for (std::size_t at = 0; at < text.size();) {
        auto const c = util::utf8::decode_lossy(text, at);
        out.push_back(at);
        if (util::utf8::utf16_units(c.c) == 2) {
            out.push_back(inside_pair);
        }
        at += c.len;
    }
    out.push_back(text.size());
    return out;
}

std::optional<std::size_t> byte_at(std::vector<std::size_t> const& by_utf16, std::uint64_t unit)
{
    // The bound is tested before indexing, since the offset comes from the search result and may
    // lie past the text.
    if (unit >= by_utf16.size() || by_utf16[unit] == inside_pair) {
        return std::nullopt;
    }
    return by_utf16[unit];
}

// "… ": where a shortened snippet starts.
constexpr std::string_view ellipsis = "\u2026 ";

// Keeps the line from the first word that begins within the 24 characters before the first match.
void shorten(std::string& text, std::vector<TextRange>& ranges)
{
    // Needs at least one range, and needs them in ascending order, so that the first one marks the
    // earliest match.
    std::size_t const match = ranges.front().start;
    std::vector<std::size_t> starts;  // character starts before the match
    for (std::size_t at = 0; at < match;) {
        starts.push_back(at);
        at += util::utf8::decode_lossy(text, at).len;
    }
    if (starts.size() < 25) {
        return;
    }
    std::size_t cut = starts[starts.size() - 24];
    auto skip = [&](bool space) {
        while (cut < match) {
            auto const c = util::utf8::decode_lossy(text, cut);
            if (util::utf8::is_white_space(c.c) != space) {
                break;
            }
            cut += c.len;
        }
    };
    // Drops the rest of the word the cut lands in, then the spaces after it. Both passes stop at
    // the match, so when no space comes before it the shortened line begins with the match itself.
    skip(false);
    skip(true);
    text = std::string(ellipsis) + text.substr(cut);
    for (auto& range : ranges) {
        // The ellipsis and its space take 4 bytes. With a cut at byte 10, a match starting at byte
        // 30 moves to 30 + 4 - 10 = 24.
        range.start = range.start + ellipsis.size() - cut;
        range.end = range.end + ellipsis.size() - cut;
    }
}

std::string hit_label(SearchHit const& hit, std::string_view title)
{
    auto project_title = util::utf8::trim_white_space(hit.project_title);
    if (project_title.empty()) {
        project_title = "Untitled project";
    }
    if (auto const* page = std::get_if<api::search::Found::Page>(&hit.found.value)) {
        return fmt::format("{}, {}, page {}", title, project_title, page->page_number);
    }
    if (std::holds_alternative<api::search::Found::Chat>(hit.found.value)) {
        return fmt::format("{}, {}", title, project_title);
    }
    return std::string(title);
}

}  // namespace

std::string_view label(Group group)
{
    switch (group) {
    case Group::Pages:
        return "Pages";
    case Group::Chats:
        return "Chats";
    case Group::Projects:
        break;
    }
    return "Projects";
}

std::string_view hit_id(SearchHit const& hit)
{
    if (auto const* page = std::get_if<api::search::Found::Page>(&hit.found.value)) {
        return page->id;
    }
    if (auto const* chat = std::get_if<api::search::Found::Chat>(&hit.found.value)) {
        return chat->id;
    }
    return hit.project_id;
}

std::string_view shown_title(std::string_view title)
{
    auto const trimmed = util::utf8::trim_white_space(title);
    return trimmed.empty() ? std::string_view("Untitled") : trimmed;
}

// Finds the query's words anywhere in the title, ignoring case, and returns byte ranges in title
// order that do not overlap. For "Night Light" and the query "ight" these are 1 to 5 and 7 to 11.
std::vector<TextRange> title_highlights(std::string_view title, std::string_view query)
{
    std::vector<TextRange> out;
    auto const query_words = words(query);
    if (query_words.empty()) {
        return out;
    }
    std::vector<std::vector<Lowered>> lowered_words;
    lowered_words.reserve(query_words.size());
    for (auto word : query_words) {
        lowered_words.push_back(lowered(word));
    }
    auto const chars = lowered(title);
    for (std::size_t at = 0; at < chars.size();) {
        std::size_t matched = 0;
        // Words are tried in the order of the query and the first that fits here is taken.
        // Lower-case forms are compared character by character, so one title character always
        // pairs with one query character.
        for (auto const& word : lowered_words) {
            if (word.size() > chars.size() - at) {
                continue;
            }
            std::size_t i = 0;
            while (i < word.size() && word[i].lower == chars[at + i].lower) {
                ++i;
            }
            if (i == word.size()) {
                matched = i;
                break;
            }
        }
        // Zero can only mean that no word fitted, since words never yields an empty one.
        if (matched == 0) {
            ++at;
            continue;
        }
        out.push_back({chars[at].start, chars[at + matched - 1].end});
        at += matched;
    }
    return out;
}

std::optional<Marked> snippet(api::search::Snippet const& snippet, std::string_view title, std::string_view query)
{
    auto const trimmed = util::utf8::trim_white_space(snippet.text);
    // A snippet is left out when there is no query, when it is blank, or when it would only repeat
    // the title shown above it.
    if (query.empty() || trimmed.empty() || trimmed == title) {
        return std::nullopt;
    }
    // The untrimmed text is copied because the ranges count from its start. Line breaks are
    // replaced one byte for one byte, which keeps those offsets valid.
    std::string text = snippet.text;
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    auto const by_utf16 = bytes_by_utf16(text);
    std::vector<TextRange> ranges;
    for (auto const& range : snippet.ranges) {
        auto const start = byte_at(by_utf16, range.start);
        auto const end = byte_at(by_utf16, range.end);
        // Skips a range that is out of bounds, splits a surrogate pair, is empty or reversed, or
        // starts before the last kept one ends. Ranges that merely touch are kept, and the result
        // is in the ascending order that shorten needs.
        if (!start || !end || *start >= *end || (!ranges.empty() && *start < ranges.back().end)) {
            continue;
        }
        ranges.push_back({*start, *end});
    }
    if (!ranges.empty()) {
        shorten(text, ranges);
    }
    return Marked{std::move(ranges), util::SharedString(std::move(text))};
}

std::vector<Listed> listed(Group group, std::span<SearchHit const> hits, std::string_view query)
{
    std::vector<Listed> out;
    out.reserve(hits.size());
    for (auto const& hit : hits) {
        // The trimmed title is used for both the shown text and its highlights, so the ranges fit
        // the text they are stored with.
        auto const title = shown_title(hit.title);
        out.push_back(Listed{
            .hit = hit,
            .title = Marked{title_highlights(title, query), util::SharedString(std::string(title))},
            .snippet = snippet(hit.snippet, title, query),
            .label = util::SharedString(hit_label(hit, title)),
            .group = group,
        });
    }
    return out;
}

vorn::StyledText marked_text(Marked const& marked, std::optional<vorn::HighlightStyle> const& highlight)
{
    vorn::StyledText text(marked.text);
    // With no ranges or no highlight style the text is returned plain.
    if (marked.ranges.empty() || !highlight) {
        return text;
    }
    std::vector<vorn::Highlight> highlights;
    highlights.reserve(marked.ranges.size());
    for (auto const& range : marked.ranges) {
        highlights.emplace_back(range, *highlight);
    }
    return std::move(text).with_highlights(std::move(highlights));
}

}  // namespace workspace::search::hit_row
