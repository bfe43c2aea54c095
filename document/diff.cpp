// Turning one document into another through the range where their child lists differ.

#include "document/diff.h"

#include <algorithm>

#include "document/step.h"
#include "document/utf16.h"
#include "util/utf8.h"

namespace document::diff {

namespace {

// The UTF-16 length of the longest common prefix of whole characters. Comparing bytes alone would
// stop inside a character when two characters share their leading bytes (as two emoji do).
std::size_t common_prefix(std::string_view a, std::string_view b)
{
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < a.size() && i < b.size()) {
        std::size_t const n = util::utf8::char_bytes(static_cast<unsigned char>(a[i]));
        // The bounds are tested before the comparison, so a character cut off by the end of either
        // string ends the prefix.
        if (i + n > a.size() || i + n > b.size() || a.compare(i, n, b, i, n) != 0) {
            break;
        }
        // Positions count UTF-16 units while i counts bytes: an emoji of four bytes adds 2 here
        // and 4 to i.
        units += utf16::char_units(static_cast<unsigned char>(a[i]));
        i += n;
    }
    return units;
}

// The start of the character that ends at byte `end` of `s`.
std::size_t char_start_before(std::string_view s, std::size_t end)
{
    // end must be above 0, or the subtraction wraps; the loop in common_suffix sees to that.
    std::size_t i = end - 1;
    while (i > 0 && !util::utf8::is_boundary(static_cast<unsigned char>(s[i]))) {
        --i;
    }
    return i;
}

// The counterpart of common_prefix, working back from the ends. It steps to the start of each
// character because the unit count is read from the first byte.
std::size_t common_suffix(std::string_view a, std::string_view b)
{
    std::size_t units = 0;
    std::size_t ia = a.size();
    std::size_t ib = b.size();
    while (ia > 0 && ib > 0) {
        std::size_t const sa = char_start_before(a, ia);
        std::size_t const sb = char_start_before(b, ib);
        if (ia - sa != ib - sb || a.compare(sa, ia - sa, b, sb, ib - sb) != 0) {
            break;
        }
        units += utf16::char_units(static_cast<unsigned char>(a[sa]));
        ia = sa;
        ib = sb;
    }
    return units;
}

}  // namespace

std::optional<Position> diff_start(Fragment const& a, Fragment const& b, Position pos)
{
    std::size_t const shorter = std::min(a.count(), b.count());
    for (std::size_t i = 0; i < shorter; ++i) {
        Node const& x = a[i];
        Node const& y = b[i];
        if (x == y) {
            pos += x->size();
            continue;
        }
        // Nodes of another kind or with other marks are not compared inside: the difference starts
        // in front of them.
        if (!(x->kind() == y->kind()) || !(x->marks() == y->marks())) {
            return pos;
        }
        if (x->is_text()) {
            // With "abc" against "abd" at position 1, two units match and the result is 3.
            return pos + common_prefix(x->text(), y->text());
        }
        // The extra 1 steps over the node's opening boundary to its content.
        if (auto inner = diff_start(x->children(), y->children(), pos + 1)) {
            return inner;
        }
        pos += x->size();
    }
    // One list is the start of the other, so they differ where the shorter one ends.
    if (a.count() != b.count()) {
        return pos;
    }
    return std::nullopt;
}

std::optional<std::pair<Position, Position>> diff_end(Fragment const& a, Fragment const& b, Position pos_a,
                                                      Position pos_b)
{
    std::size_t ia = a.count();
    std::size_t ib = b.count();
    while (true) {
        // When both lists run out together no difference was found. When only one does, the
        // other's remaining nodes are the difference, and they end at these positions.
        if (ia == 0 || ib == 0) {
            if (ia == ib) {
                return std::nullopt;
            }
            return std::pair{pos_a, pos_b};
        }
        Node const& x = a[--ia];
        Node const& y = b[--ib];
        std::size_t const size_x = x->size();
        std::size_t const size_y = y->size();
        if (x == y) {
            pos_a -= size_x;
            pos_b -= size_y;
            continue;
        }
        // The whole of both nodes belongs to the difference, so the positions stay behind them.
        if (!(x->kind() == y->kind()) || !(x->marks() == y->marks())) {
            return std::pair{pos_a, pos_b};
        }
        if (x->is_text()) {
            std::size_t const same = common_suffix(x->text(), y->text());
            return std::pair{pos_a - same, pos_b - same};
        }
        // Subtracting 1 steps back over each node's closing boundary. The two positions move
        // separately because the nodes can differ in size.
        if (auto inner = diff_end(x->children(), y->children(), pos_a - 1, pos_b - 1)) {
            return inner;
        }
        pos_a -= size_x;
        pos_b -= size_y;
    }
}

}  // namespace document::diff

namespace document {

std::optional<Step> Document::change_to(Document const& other) const
{
    Fragment const& a = root_->children();
    Fragment const& b = other.root_->children();
    auto const start = diff::diff_start(a, b, 0);
    if (!start) {
        return std::nullopt;
    }
    auto ends = diff::diff_end(a, b, a.total_size(), b.total_size());
    Position end_a = ends ? ends->first : *start;
    Position end_b = ends ? ends->second : *start;
    // The matching prefix and suffix can overlap when text repeats. Turning a paragraph "aa" into
    // "aaa" gives start 3 but ends 1 and 2; both ends move up by 2, to 3 and 4, which inserts a
    // single "a". Moving them by the same amount keeps the change in length.
    std::size_t const smaller = std::min(end_a, end_b);
    if (*start > smaller) {
        end_a += *start - smaller;
        end_b += *start - smaller;
    }
    // A real change must never come out as no change: when the narrow step cannot be built or
    // applied, the whole content is replaced instead.
    if (auto slice = replace::slice(other.root_, *start, end_b)) {
        Step step = Step::replace(*start, end_a, std::move(*slice));
        // The applied document is thrown away; this only tests that the step is accepted.
        if (apply(step)) {
            return step;
        }
    }
    auto whole = replace::slice(other.root_, 0, other.content_size());
    return Step::replace(0, content_size(), std::move(*whole));
}

}  // namespace document
