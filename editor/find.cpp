// Finding a query in the page and stepping through its matches.

#include "editor/find.h"

#include <algorithm>

#include <unicode/ucasemap.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "document/utf16.h"
#include "util/utf8.h"

namespace editor::find {

namespace {

// Searches each block's text for a query without regard to letter case and returns the matches as
// document positions. An ASCII query is compared directly with the block's bytes. Any other query
// is folded once, each block's text is folded too, and hits in the folded text are led back to the
// original bytes through Folded's offsets. Both paths end in the same push step, which checks the
// byte range and converts it to UTF-16 positions. Matches keeps the result and the index of the
// current match.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_ascii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The full lower-case form of one character, which may be several characters (U+0130 gives
// "i" and a combining dot).
std::string lowered(char32_t c)
{
    UChar source[2];
    std::int32_t length = 0;
    UBool error = false;
    U16_APPEND(source, length, 2, static_cast<UChar32>(c), error);
    UChar folded[8];
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t const n = u_strToLower(folded, 8, source, length, "", &status);
    std::string out;
    // A character that cannot be encoded, or whose lower-case form overflows the buffer, stands
    // for itself, so folding never drops text.
    if (U_FAILURE(status) || error) {
        util::utf8::append(out, c);
        return out;
    }
    for (std::int32_t i = 0; i < n;) {
        UChar32 cp;
        U16_NEXT(folded, i, n, cp);
        util::utf8::append(out, static_cast<char32_t>(cp));
    }
    return out;
}

// Byte ranges of the query in a text: ASCII letters compared without case, every other byte as
// it is; leftmost, not overlapping.
template <typename Push>
void scan_ascii(std::string_view text, std::string_view query, Push push)
{
    // The query must not be empty: an empty one would match without advancing `i` and loop for
    // ever. find_in returns early for it.
    std::size_t i = 0;
    while (i + query.size() <= text.size()) {
        bool same = true;
        for (std::size_t k = 0; k < query.size() && same; ++k) {
            same = lower(text[i + k]) == lower(query[k]);
        }
        if (same) {
            push(i, i + query.size());
            i += query.size();
        } else {
            ++i;
        }
    }
}

bool on_boundary(std::string_view text, std::size_t at)
{
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character, and the
    // text's end counts as a boundary too.
    return at == text.size() || (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
}

}  // namespace

bool Matches::step(bool forward)
{
    if (matches.empty()) {
        return false;
    }
    std::size_t const n = matches.size();
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: with 3
    // matches, back from 0 gives 2.
    current = forward ? (current + 1) % n : (current + n - 1) % n;
    return true;
}

void Matches::refind(blocks::Blocks const& blocks)
{
    matches = find_in(blocks, query);
    // The index is kept, not the place in the text, so an edit that adds a match earlier on makes
    // `current` name a different one.
    current = matches.empty() ? 0 : std::min(current, matches.size() - 1);
}

Folded Folded::of(std::string_view text)
{
    Folded out;
    out.text.reserve(text.size());
    out.offsets.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t const at = i;
        char32_t const c = document::utf16::decode(text, i);
        std::size_t const before = out.text.size();
        // Below U+00C0 only A to Z have a different lower-case form, so these characters skip the
        // ICU call.
        if (c < 0xC0) {
            util::utf8::append(out.text, c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
        } else {
            out.text += lowered(c);
        }
        // Each byte written gets its character's start. U+0130 takes two bytes and folds to three,
        // so alone it gives the offsets 0, 0, 0 and then 2 for the end.
        out.offsets.insert(out.offsets.end(), out.text.size() - before, at);
    }
    out.offsets.push_back(text.size());
    return out;
}

std::vector<document::Range> find_in(blocks::Blocks const& blocks, std::string_view query)
{
    std::vector<document::Range> out;
    if (query.empty()) {
        return out;
    }
    bool const ascii = is_ascii(query);
    Folded const folded_query = ascii ? Folded{} : Folded::of(query);
    for (blocks::Block const& block : blocks.blocks) {
        if (block.is_scene_break()) {
            continue;
        }
        std::string_view const text = block.text;
        auto push = [&](std::size_t start, std::size_t end) {
            // Drops empty ranges and ranges that would cut a UTF-8 character, before the offsets
            // are converted.
            if (start >= end || !on_boundary(text, start) || !on_boundary(text, end)) {
                return;
            }
            auto const from = document::utf16::from_utf8(text, start);
            auto const to = document::utf16::from_utf8(text, end);
            if (from && to) {
                out.push_back({block.start + *from, block.start + *to});
            }
        };
        if (ascii) {
            scan_ascii(text, query, push);
            continue;
        }
        Folded const folded = Folded::of(text);
        std::string_view const haystack = folded.text;
        for (std::size_t at = haystack.find(folded_query.text); at != std::string_view::npos;
             at = haystack.find(folded_query.text, at + folded_query.text.size())) {
            std::size_t const end = at + folded_query.text.size();
            // A match that ends inside a character's multi-character lower-case form takes the
            // whole character, so its range never cuts a character or collapses to nothing.
            std::size_t const start_byte = folded.offsets[at];
            std::size_t end_byte = folded.offsets[end];
            // Searching "éi" in "éİ" hits folded bytes 0 to 3, with offsets 0, 0, 2, 2, 2, 4.
            // Offsets 2 and 3 are equal, so the match ends inside İ; the loop runs on to index 5
            // and the range ends at byte 4.
            if (end < haystack.size() && folded.offsets[end] == folded.offsets[end - 1]) {
                std::size_t next = end;
                while (next < haystack.size() && folded.offsets[next] == folded.offsets[end - 1]) {
                    ++next;
                }
                end_byte = folded.offsets[next];
            }
            push(start_byte, end_byte);
        }
    }
    return out;
}

}  // namespace editor::find
