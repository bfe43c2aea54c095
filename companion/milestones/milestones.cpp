// The word milestones while reading along.

#include "companion/milestones/milestones.h"

#include <fmt/format.h>

#include "util/utf8.h"
#include "companion/follow/page.h"

namespace workspace::vael::milestones {

namespace {

// Turns page text into a word total, and a number of added words into a milestone and its remark.
// words does the counting, reached picks an index into the table, remark phrases the value found
// there, and delay spaces the counts. Nothing is remembered between calls: the caller passes in
// its progress and the time of the last count.
bool is_joiner(char32_t c) { return c == U'\'' || c == U'\u2019' || c == U'-'; }

// 1500 as "1,500".
std::string grouped(std::uint64_t n)
{
    std::string digits = std::to_string(n);
    // Goes from right to left so that a comma never shifts a position still to come. For 1234567,
    // commas go in at 4 and then 1. The index is signed because the last step may pass below zero.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

}  // namespace

std::uint64_t words(std::string_view text)
{
    std::uint64_t count = 0;
    bool inside = false;
    // A joiner just seen inside a word; the word goes on only when a letter or digit follows it.
    bool joined = false;
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        i += decoded.len;
        if (follow::page::is_alphanumeric(decoded.c)) {
            if (!inside) {
                ++count;
            }
            inside = true;
            joined = false;
        } else if (inside && !joined && is_joiner(decoded.c)) {
            // The word stays open on trial: "well-known" counts one, but "a--b" counts two, since
            // the second hyphen closes the first word.
            joined = true;
        } else {
            inside = false;
            joined = false;
        }
    }
    return count;
}

std::string remark(std::uint64_t milestone)
{
    switch (milestone) {
    case 250:
        return "250 new words already. Keep going.";
    case 500:
        return "That's 500 new words. Lovely.";
    case 1000:
        return "A thousand new words this sitting. Brilliant.";
    default:
        return fmt::format("{} new words. You're on a roll.", grouped(milestone));
    }
}

std::optional<std::size_t> reached(std::size_t next, std::uint64_t added)
{
    // The size check comes first, as `next` is one past the table once the last milestone is
    // reached.
    if (next >= table.size() || added < table[next]) {
        return std::nullopt;
    }
    std::size_t highest = next;
    // With `next` 0 and 1200 added, this climbs to index 2, the milestone 1000; 250 and 500 get no
    // remark.
    while (highest + 1 < table.size() && added >= table[highest + 1]) {
        ++highest;
    }
    return highest;
}

runtime::Duration delay(std::optional<runtime::Instant> counted_at, runtime::Instant now)
{
    if (!counted_at) {
        return runtime::Duration::zero();
    }
    // A clock that reads earlier than the last count counts as no time passed.
    auto const since = now > *counted_at ? now - *counted_at : runtime::Duration::zero();
    // A count 0.5 s ago leaves 1.5 s to wait.
    return since < spacing ? runtime::Duration(spacing) - since : runtime::Duration::zero();
}

}  // namespace workspace::vael::milestones
