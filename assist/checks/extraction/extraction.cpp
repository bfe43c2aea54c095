// The page as the checks' plain text, and the map between its offsets and positions.

#include "assist/checks/extraction/extraction.h"

#include <algorithm>

#include "util/utf8.h"

namespace assist::checks::extraction {

namespace {

// Flattens the page into newline-joined text and maps between offsets in it, counted in UTF-16
// units, and document positions. Walk visits the tree in order and appends a run for each stretch
// of text or block break. The runs therefore cover the text without gaps in rising offset order,
// which the binary search in position and the sum in length rely on.
struct Walk {
    Extraction& out;
    std::uint64_t count = 0;
    bool first_block = true;

    void children(document::Node const& parent, document::Position start)
    {
        auto p = start;
        for (auto const& child : parent->children()) {
            visit(child, p);
            p += child->size();
        }
    }

    void visit(document::Node const& node, document::Position p)
    {
        if (node->is_textblock()) {
            // The break takes the position of the block it precedes. Paragraphs "ab" and "cd" give
            // "ab\ncd" with runs (0, 1, 2), (2, 4, 1) and (3, 5, 2) as offset, position and
            // length.
            if (!first_block) {
                out.text += '\n';
                out.runs.push_back(Run{count, p, 1});
                count += 1;
            }
            first_block = false;
        }
        if (node->is_text()) {
            auto const length = util::utf8::utf16_length(node->text());
            if (length > 0) {
                out.text += node->text();
                out.runs.push_back(Run{count, p, length});
                count += length;
            }
            return;
        }
        if (!node->is_leaf() && node->child_count() > 0) {
            // A node's content begins one position after the node itself, past its opening.
            children(node, p + 1);
        }
    }
};

}  // namespace

Extraction Extraction::collect(document::Document const& document)
{
    Extraction out;
    Walk walk{out};
    walk.children(document.root(), 0);
    out.end = document.content_size();
    return out;
}

std::uint64_t Extraction::length() const { return runs.empty() ? 0 : runs.back().offset + runs.back().length; }

document::Position Extraction::position(std::uint64_t offset) const
{
    // Finds the first run starting after the offset; the one before it holds the offset. In the
    // example above, offset 4 falls in the run at 3 and gives position 6.
    auto const after = std::upper_bound(runs.begin(), runs.end(), offset,
                                        [](std::uint64_t value, Run const& run) { return value < run.offset; });
    // The first run starts at offset 0, so this happens only when there are no runs.
    if (after == runs.begin()) {
        return end;
    }
    auto const& run = *std::prev(after);
    auto const distance = offset - run.offset;
    // Far past the end the sum could wrap; anything past `end` is `end`.
    if (distance > end || run.position > end - distance) {
        return end;
    }
    return run.position + distance;
}

std::uint64_t Extraction::offset(document::Position position) const
{
    if (runs.empty()) {
        return length();
    }
    std::uint64_t best_distance = 0;
    std::uint64_t best_offset = 0;
    bool found = false;
    for (auto const& run : runs) {
        // Runs are at least one unit long, so the subtraction cannot wrap.
        auto const last = run.position + run.length - 1;
        auto const clamped = std::clamp<document::Position>(position, run.position, last);
        auto const distance = clamped > position ? clamped - position : position - clamped;
        if (!found || distance < best_distance) {
            found = true;
            best_distance = distance;
            best_offset = run.offset + (clamped - run.position);
        }
    }
    auto const to_end = end > position ? end - position : position - end;
    // In the same example a position of 8, the content's end, is nearer to the end than to a run
    // and gives the full length, 5.
    return to_end < best_distance ? length() : best_offset;
}

IssueRanges Extraction::issue_ranges(realtime::checks::CheckIssue const& issue) const
{
    auto const from = std::max<document::Position>(position(issue.start_offset), 1);
    auto const quoted = util::utf8::utf16_length(issue.original_text);
    // Saturating: offsets come from the service.
    auto const reach = issue.start_offset > UINT64_MAX - quoted ? UINT64_MAX : issue.start_offset + quoted;
    // Takes the farther of the stated end and the quote's own length: start 3, end 4 and a quote
    // of 5 units reach to offset 8. The range is at least one position long.
    auto const to = std::max<document::Position>(position(std::max(issue.end_offset, reach)), from + 1);
    IssueRanges ranges{{from, to}, std::nullopt};
    // A sentence range needs both offsets; with one alone it stays empty.
    if (issue.sentence_start_offset && issue.sentence_end_offset) {
        auto const start = std::max<document::Position>(position(*issue.sentence_start_offset), 1);
        auto const stop = std::max<document::Position>(position(*issue.sentence_end_offset), start + 1);
        ranges.sentence = document::Range{start, stop};
    }
    return ranges;
}

}  // namespace assist::checks::extraction
