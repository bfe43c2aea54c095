// Finding bare addresses in pasted Markdown and encoding link targets.

#include "editor/markdown/autolinks.h"

#include <fmt/format.h>

#include "document/utf16.h"

namespace editor::markdown::autolinks {

namespace {

// Recognises the pieces of a bare address in a span of code points and percent-encodes link
// targets. `prefix` and `address_at` test how an address begins, while `domain_labels` follows the
// dotted labels after a host's first one, using the run lengths a `LabelCounter` reports. The
// character classes are ASCII only, so other letters end a run.
bool is_letter_or_digit(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

bool is_label(char32_t c) { return is_letter_or_digit(c) || c == U'_' || c == U'-'; }

bool is_local_part(char32_t c)
{
    static constexpr std::u32string_view extra = U".!#$%&'*+/=?_`{|}~-";
    return is_letter_or_digit(c) || extra.find(c) != std::u32string_view::npos;
}

bool is_kept(char32_t c)
{
    static constexpr std::u32string_view kept = U";,/?:@&=+$-_.!~*'()#%";
    return is_letter_or_digit(c) || kept.find(c) != std::u32string_view::npos;
}

char32_t lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

// Whether `chars` starts with `scheme` (compared case-insensitively) followed by "://".
bool starts_with_scheme(std::span<char32_t const> chars, std::u32string_view scheme)
{
    if (chars.size() < scheme.size() + 3) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        // Only `chars` is lowered, so `scheme` must be given in lower case.
        if (lower(chars[i]) != scheme[i]) {
            return false;
        }
    }
    return chars[scheme.size()] == U':' && chars[scheme.size() + 1] == U'/' && chars[scheme.size() + 2] == U'/';
}

}  // namespace

Prefix prefix(std::span<char32_t const> chars)
{
    if (starts_with_scheme(chars, U"https")) return {true, 8};
    if (starts_with_scheme(chars, U"http")) return {true, 7};
    if (starts_with_scheme(chars, U"ftp")) return {true, 6};
    if (chars.size() >= 4 && chars[0] == U'w' && chars[1] == U'w' && chars[2] == U'w' && chars[3] == U'.') {
        return {true, 4};
    }
    return {};
}

bool address_at(std::span<char32_t const> chars, std::size_t position)
{
    std::size_t i = position;
    while (i < chars.size() && is_local_part(chars[i])) {
        ++i;
    }
    return i > position && i < chars.size() && chars[i] == U'@';
}

LabelCounter label_counter(std::span<char32_t const> chars)
{
    // The span is captured as a view, so the characters must outlive the counter.
    return [chars](std::size_t position) {
        std::size_t n = 0;
        while (position + n < chars.size() && is_label(chars[position + n])) {
            ++n;
        }
        return n;
    };
}

Labels domain_labels(std::span<char32_t const> chars, std::size_t p, LabelCounter const& count)
{
    if (p >= chars.size() || chars[p] != U'.') {
        return {};
    }
    std::size_t const run = count(p + 1);
    if (run == 0) {
        return {};
    }
    auto ends_well = [&](std::size_t e) {
        // A further label wins over stopping here. In ".co.uk/x" the first label ends at 3, the
        // recursion takes ".uk" to 6, and 6 is returned; in ".com." the last dot has no label
        // after it, so the end is 4.
        if (auto more = domain_labels(chars, e, count); more.found) {
            return more;
        }
        if (e == chars.size()) {
            return Labels{true, e};
        }
        if (chars[e] != U'_' && chars[e] != U'-') {
            return Labels{true, e};
        }
        return Labels{};
    };
    // Longest label first; a one-character label has the same tests.
    for (std::size_t e = p + 1 + run; e >= p + 2; --e) {
        if (!is_letter_or_digit(chars[e - 1])) {
            continue;
        }
        if (auto labels = ends_well(e); labels.found) {
            return labels;
        }
    }
    return {};
}

std::string encode_uri(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t const start = i;
        char32_t const c = document::utf16::decode(text, i);
        if (is_kept(c)) {
            out += static_cast<char>(c);
            continue;
        }
        // Each byte of the character is escaped, so a space gives %20 and é gives %C3%A9. '%'
        // itself is among the kept characters, so escapes already in the text are not encoded
        // twice.
        for (std::size_t b = start; b < i; ++b) {
            out += fmt::format("%{:02X}", static_cast<unsigned char>(text[b]));
        }
    }
    return out;
}

}  // namespace editor::markdown::autolinks
