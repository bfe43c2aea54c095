// A node's text as assistive technology reads it: its paragraphs, character offsets and slices.

#include "vorn/a11y/a11y_text.h"

#include <algorithm>
#include <optional>

#include "util/utf8.h"

namespace vorn {

namespace {

// Keeps text as runs of paragraphs, shares unchanged runs between one text and the next, and works
// out the single edit that leads from one to the other. The factories find what the previous text
// can lend, note it in a `Kept` and hand that to `assembled`, which builds the runs and two
// running totals, by paragraph and by character. Lookups search those totals for the run, then
// look inside it. Stored lengths count a line feed after each paragraph, the last included, so the
// internal end of a non-empty list is one past `char_count()`.
bool same(util::SharedString const& a, util::SharedString const& b)
{
    return (a.data() == b.data() && a.size() == b.size()) || a.view() == b.view();
}

// Counts the bytes that begin a character, so "aé", three bytes in UTF-8, gives 2.
std::size_t chars_in(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text) {
        count += util::utf8::is_boundary(static_cast<unsigned char>(c)) ? 1 : 0;
    }
    return count;
}

// The byte where character `offset` of a valid text starts, the end past its last.
std::size_t byte_of(std::string_view text, std::size_t offset)
{
    std::size_t byte = 0;
    for (std::size_t i = 0; i < offset && byte < text.size(); ++i) {
        byte += util::utf8::char_bytes(static_cast<unsigned char>(text[byte]));
    }
    // The last step may pass the end if a character is cut short; the clamp keeps the result
    // usable with `substr`.
    return std::min(byte, text.size());
}

// Assistive technology is given valid text only: a paragraph with malformed bytes is repaired once,
// when it first arrives.
util::SharedString repaired(util::SharedString text)
{
    return util::utf8::is_valid(text.view()) ? text : util::SharedString(util::utf8::lossy(text.view()));
}

}  // namespace

// Paragraphs a text is made of afresh go into runs of about this many: a keystroke makes its
// paragraph's run again, and the text's index holds one entry per run.
constexpr std::size_t chunk_paragraphs = 64;

// Both totals start with a single 0, so `back()` can be read even when there are no runs.
A11yText::A11yText() : first_paragraph_{0}, first_char_{0} {}

A11yText A11yText::of(std::string_view text)
{
    std::vector<util::SharedString> paragraphs;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', from)) {
        paragraphs.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    // What follows the last line feed is a paragraph even when empty: "a\n" gives "a" and "", and
    // "" gives one empty paragraph, not none.
    paragraphs.emplace_back(text.substr(from));
    return of_paragraphs(std::move(paragraphs));
}

A11yText A11yText::of_paragraphs(std::vector<util::SharedString> paragraphs, A11yText const* previous)
{
    // The callback refers to the by-value parameter, which lives until the call returns.
    return of_paragraphs(
        paragraphs.size(), [&](std::size_t i) -> util::SharedString const& { return paragraphs[i]; }, previous);
}

A11yText A11yText::of_paragraphs(std::size_t count, runtime::FunctionRef<util::SharedString const&(std::size_t)> paragraph,
                                 A11yText const* previous)
{
    if (!previous) {
        // An empty `Kept` makes `assembled` read each paragraph from the callback and leave
        // `previous` untouched.
        return assembled(count, paragraph, nullptr, {});
    }
    // Whole runs of the previous text whose paragraphs all come again at the same place, from the
    // start and then from the end.
    Kept kept;
    // The caller must have checked that the whole run fits at `at`, since the callback is asked
    // for each index up to the run's end.
    auto run_comes_again = [&](Chunk const& chunk, std::size_t at) {
        for (std::size_t j = 0; j < chunk.paragraphs.size(); ++j) {
            if (!same(paragraph(at + j), chunk.paragraphs[j])) {
                return false;
            }
        }
        return true;
    };
    std::size_t const runs = previous->chunks_.size();
    while (kept.head_chunks < runs) {
        Chunk const& chunk = *previous->chunks_[kept.head_chunks];
        if (kept.head + chunk.paragraphs.size() > count || !run_comes_again(chunk, kept.head)) {
            break;
        }
        kept.head += chunk.paragraphs.size();
        ++kept.head_chunks;
    }
    // Stopping where head and tail runs meet keeps a run from being taken twice.
    while (kept.head_chunks + kept.tail_chunks < runs) {
        Chunk const& chunk = *previous->chunks_[runs - 1 - kept.tail_chunks];
        std::size_t const size = chunk.paragraphs.size();
        // The size test comes first and counts the head as well: when a text of equal paragraphs
        // gets shorter, the same new paragraphs could otherwise match from both ends.
        if (kept.head + kept.tail + size > count || !run_comes_again(chunk, count - kept.tail - size)) {
            break;
        }
        kept.tail += size;
        ++kept.tail_chunks;
    }
    // Between them, the paragraphs that still lie at the same place from either end.
    std::size_t const middle_end = count - kept.tail;
    std::size_t const old_middle_end = previous->paragraph_count() - kept.tail;
    // `same_head` counts from the start of the text and includes the shared runs, while
    // `same_tail` counts only the paragraphs before the shared tail runs. `assembled` relies on
    // this difference.
    kept.same_head = kept.head;
    while (kept.same_head < middle_end && kept.same_head < old_middle_end &&
           same(paragraph(kept.same_head), previous->paragraph(kept.same_head))) {
        ++kept.same_head;
    }
    // The tail must stay clear of the head in both texts, as either may be the shorter; this also
    // keeps the unsigned subtractions from wrapping.
    while (middle_end - kept.same_tail > kept.same_head && old_middle_end - kept.same_tail > kept.same_head &&
           same(paragraph(middle_end - 1 - kept.same_tail), previous->paragraph(old_middle_end - 1 - kept.same_tail))) {
        ++kept.same_tail;
    }
    return assembled(count, paragraph, previous, kept);
}

A11yText A11yText::of_paragraphs(std::size_t count, runtime::FunctionRef<util::SharedString const&(std::size_t)> paragraph,
                                 A11yText const& previous, std::size_t kept_head, std::size_t kept_tail)
{
    std::size_t const old_count = previous.paragraph_count();
    Kept kept;
    kept.same_head = std::min({kept_head, count, old_count});
    // The head has first claim where the two kept ranges overlap. With 5 old paragraphs, 3 new
    // ones and 2 kept at either end, the tail is cut to min(2, 3 - 2) = 1.
    std::size_t const same_tail = std::min(kept_tail, std::min(count, old_count) - kept.same_head);
    std::size_t const runs = previous.chunks_.size();
    // The runs that lie wholly inside what stayed are shared as they are.
    while (kept.head_chunks < runs && previous.first_paragraph_[kept.head_chunks + 1] <= kept.same_head) {
        kept.head = previous.first_paragraph_[++kept.head_chunks];
    }
    // Measures from a run's first paragraph to the end of the text. In the same example 129 are
    // kept behind: the last run needs 72 and is shared, the middle one needs 136 and is made
    // again.
    while (kept.head_chunks + kept.tail_chunks < runs &&
           old_count - previous.first_paragraph_[runs - 1 - kept.tail_chunks] <= same_tail) {
        kept.tail = old_count - previous.first_paragraph_[runs - 1 - kept.tail_chunks];
        ++kept.tail_chunks;
    }
    // In the example this leaves 129 - 72 = 57, so in the middle run only paragraph 70 is read
    // through the callback.
    kept.same_tail = same_tail - kept.tail;
    return assembled(count, paragraph, &previous, kept);
}

A11yText A11yText::assembled(std::size_t count, runtime::FunctionRef<util::SharedString const&(std::size_t)> paragraph,
                             A11yText const* previous, Kept const& kept)
{
    // The paragraphs kept at the same place from either end are taken from the text before with
    // the length counted there; only the others are read, checked and counted.
    std::size_t const middle_end = count - kept.tail;
    auto old_index = [&](std::size_t i) -> std::optional<std::size_t> {
        if (i < kept.same_head) {
            return i;
        }
        if (i >= middle_end - kept.same_tail) {
            // The difference wraps when the text has grown, and the unsigned sum wraps back: going
            // from 200 to 201 paragraphs, index 200 maps to 199.
            return i + (previous->paragraph_count() - count);
        }
        return std::nullopt;
    };

    A11yText text;
    // Runs must be added in text order, since each entry continues the total before it. The last
    // entry of `starts` is the run's full length, line feeds included.
    auto add = [&](std::shared_ptr<Chunk const> chunk) {
        text.first_paragraph_.push_back(text.first_paragraph_.back() + chunk->paragraphs.size());
        text.first_char_.push_back(text.first_char_.back() + chunk->starts.back());
        text.chunks_.push_back(std::move(chunk));
    };
    std::size_t const middle = middle_end - kept.head;
    // An empty middle makes no run, so no run is ever empty. Otherwise 10 paragraphs make one run
    // of 10, and 130 make runs of 64 and 66.
    std::size_t const middle_runs = middle == 0 ? 0 : std::max<std::size_t>(1, middle / chunk_paragraphs);
    text.chunks_.reserve(kept.head_chunks + middle_runs + kept.tail_chunks);
    for (std::size_t c = 0; c < kept.head_chunks; ++c) {
        add(previous->chunks_[c]);
    }
    // The middle in runs of at least `chunk_paragraphs`, the last taking what is left over.
    std::size_t at = kept.head;
    for (std::size_t r = 0; r < middle_runs; ++r) {
        std::size_t const until = r + 1 == middle_runs ? middle_end : at + chunk_paragraphs;
        auto chunk = std::make_shared<Chunk>();
        chunk->paragraphs.reserve(until - at);
        chunk->starts.reserve(until - at + 1);
        chunk->starts.push_back(0);
        for (; at < until; ++at) {
            if (auto const old = old_index(at)) {
                chunk->paragraphs.push_back(previous->paragraph(*old));
                // The distance between two neighbouring starts is the paragraph's length with its
                // line feed, so its characters need no counting. It also holds across the end of a
                // run.
                chunk->starts.push_back(chunk->starts.back() + previous->start_of(*old + 1) - previous->start_of(*old));
            } else {
                chunk->paragraphs.push_back(repaired(paragraph(at)));
                // Counts the stored paragraph, not the one passed in, because a repair can change
                // the number of characters.
                chunk->starts.push_back(chunk->starts.back() + chars_in(chunk->paragraphs.back().view()) + 1);
            }
        }
        add(std::move(chunk));
    }
    for (std::size_t c = previous ? previous->chunks_.size() - kept.tail_chunks : 0; previous && c < previous->chunks_.size(); ++c) {
        add(previous->chunks_[c]);
    }
    return text;
}

std::size_t A11yText::chunk_of(std::size_t paragraph) const
{
    auto const after = std::upper_bound(first_paragraph_.begin(), first_paragraph_.end(), paragraph);
    std::size_t const index = static_cast<std::size_t>(after - first_paragraph_.begin()) - 1;
    // For `paragraph_count()` the search ends past the final entry and gives an index one past the
    // last run, hence the clamp.
    return std::min(index, chunks_.empty() ? 0 : chunks_.size() - 1);
}

std::size_t A11yText::start_of(std::size_t paragraph) const
{
    if (paragraph >= paragraph_count()) {
        return first_char_.back();
    }
    std::size_t const c = chunk_of(paragraph);
    return first_char_[c] + chunks_[c]->starts[paragraph - first_paragraph_[c]];
}

// `index` must be below `paragraph_count()`; there is no check here, and an empty text has no run
// to look in.
util::SharedString const& A11yText::paragraph(std::size_t index) const
{
    std::size_t const c = chunk_of(index);
    return chunks_[c]->paragraphs[index - first_paragraph_[c]];
}

std::size_t A11yText::paragraph_start(std::size_t index) const
{
    // The end needs its own case: `start_of` would count the line feed after the last paragraph,
    // which is not part of the text.
    return index >= paragraph_count() ? char_count() : start_of(index);
}

std::size_t A11yText::paragraph_at(std::size_t offset) const
{
    if (chunks_.empty()) {
        return 0;
    }
    auto const after_run = std::upper_bound(first_char_.begin(), first_char_.end(), offset);
    std::size_t const c = std::min(static_cast<std::size_t>(after_run - first_char_.begin()) - 1, chunks_.size() - 1);
    std::vector<std::size_t> const& starts = chunks_[c]->starts;
    auto const after = std::upper_bound(starts.begin(), starts.end(), offset - first_char_[c]);
    std::size_t const local = static_cast<std::size_t>(after - starts.begin()) - 1;
    // In "ab\ncd" the starts are 0, 3 and 6. Offset 2, the line feed, gives paragraph 0 and offset
    // 5, the end, gives 1; offset 6 would land on the closing entry, which the clamp brings back
    // to 1.
    return std::min(first_paragraph_[c] + local, paragraph_count() - 1);
}

// Slice 1 to 4 of "ab\ncd" takes "b" and the line feed from the first paragraph and "c" from the
// second. An `end` before `start` gives an empty string.
std::string A11yText::slice(std::size_t start, std::size_t end) const
{
    start = std::min(start, char_count());
    end = std::clamp(end, start, char_count());
    std::string out;
    for (std::size_t p = paragraph_at(start); p < paragraph_count() && start_of(p) < end; ++p) {
        std::string_view const text = paragraph(p).view();
        std::size_t const begins = start_of(p);
        std::size_t const line = start_of(p + 1) - begins;
        std::size_t const from = start > begins ? start - begins : 0;
        std::size_t const to = std::min(end - begins, line);
        std::size_t const length = line - 1;
        std::size_t const first = byte_of(text, from);
        out.append(text.substr(first, byte_of(text, std::min(to, length)) - first));
        // True only when the slice reaches beyond the line feed. `end` is clamped to
        // `char_count()`, so the last paragraph never adds one.
        if (to > length) {
            out.push_back('\n');
        }
    }
    return out;
}

bool A11yText::same_as(std::vector<util::SharedString> const& paragraphs) const
{
    // Equal counts are what keep `paragraphs[i++]` in range below.
    if (paragraphs.size() != paragraph_count()) {
        return false;
    }
    std::size_t i = 0;
    for (auto const& chunk : chunks_) {
        for (util::SharedString const& text : chunk->paragraphs) {
            if (!same(text, paragraphs[i++])) {
                return false;
            }
        }
    }
    return true;
}

std::size_t A11yText::common_prefix(A11yText const& a, A11yText const& b)
{
    std::size_t const shorter = std::min(a.paragraph_count(), b.paragraph_count());
    // Runs both share lie at the same paragraphs while every run before them is shared too.
    std::size_t prefix = 0;
    // Compares pointers only; the first run not shared ends the walk, and the loop after it
    // compares text.
    for (std::size_t c = 0; c < a.chunks_.size() && c < b.chunks_.size() && a.chunks_[c] == b.chunks_[c]; ++c) {
        prefix += a.chunks_[c]->paragraphs.size();
    }
    while (prefix < shorter && same(a.paragraph(prefix), b.paragraph(prefix))) {
        ++prefix;
    }
    return prefix;
}

// `limit` must not exceed either paragraph count. The caller passes what the common prefix left
// over, so that prefix and suffix never claim the same paragraph.
std::size_t A11yText::common_suffix(A11yText const& a, A11yText const& b, std::size_t limit)
{
    std::size_t const a_count = a.paragraph_count();
    std::size_t const b_count = b.paragraph_count();
    std::size_t suffix = 0;
    for (std::size_t c = 0; c < a.chunks_.size() && c < b.chunks_.size(); ++c) {
        auto const& shared = a.chunks_[a.chunks_.size() - 1 - c];
        if (shared != b.chunks_[b.chunks_.size() - 1 - c] || suffix + shared->paragraphs.size() > limit) {
            break;
        }
        suffix += shared->paragraphs.size();
    }
    while (suffix < limit && same(a.paragraph(a_count - 1 - suffix), b.paragraph(b_count - 1 - suffix))) {
        ++suffix;
    }
    return suffix;
}

std::optional<A11yTextChange> text_change(A11yText const& before, A11yText const& after)
{
    std::size_t const old_count = before.paragraph_count();
    std::size_t const new_count = after.paragraph_count();
    std::size_t const shorter = std::min(old_count, new_count);
    std::size_t const prefix = A11yText::common_prefix(before, after);
    if (prefix == old_count && old_count == new_count) {
        return std::nullopt;
    }
    std::size_t const suffix = A11yText::common_suffix(before, after, shorter - prefix);
    // The stretch that differs, with the line feed before it (after a shared paragraph) and the one
    // after it (before a shared paragraph): what lies outside is the same text in both.
    std::size_t const start = prefix == 0 ? 0 : before.paragraph_end(prefix - 1);
    auto const stretch = [&](A11yText const& text, std::size_t count) {
        std::size_t const end = suffix == 0 ? text.char_count() : text.paragraph_start(count - suffix);
        return text.slice(start, end);
    };
    std::string const old_text = stretch(before, old_count);
    std::string const new_text = stretch(after, new_count);
    std::string_view const o = old_text;
    std::string_view const n = new_text;
    std::size_t const common = std::min(o.size(), n.size());
    std::size_t head = 0;
    while (head < common && o[head] == n[head]) {
        ++head;
    }
    // Bytes can agree inside a character: "é" and "è" share their first byte in UTF-8, so the head
    // steps back to report whole characters.
    while (head > 0 && !util::utf8::is_char_boundary(o, head)) {
        --head;
    }
    std::size_t tail = 0;
    // Bounded by what the head left, so no byte is counted twice: for "aa" to "a" the head takes
    // one, the tail none, and one "a" is deleted at 1.
    while (tail < common - head && o[o.size() - 1 - tail] == n[n.size() - 1 - tail]) {
        ++tail;
    }
    while (tail > 0 && !util::utf8::is_char_boundary(o, o.size() - tail)) {
        --tail;
    }
    // Paragraph lists can differ while the text is the same, as with no paragraphs against a
    // single empty one.
    if (o.size() == n.size() && head == o.size()) {
        return std::nullopt;
    }
    // `head` is in bytes, so it is counted into characters before it is added to `start`.
    return A11yTextChange{start + chars_in(o.substr(0, head)), std::string(o.substr(head, o.size() - tail - head)),
                          std::string(n.substr(head, n.size() - tail - head))};
}

}  // namespace vorn
