// Applying steps in a transaction and mapping through them.

#include "document/transaction.h"
#include "util/try.h"

#include <algorithm>

namespace document {

// Runs steps one after another on a document and follows positions through them. The inverse is
// taken from the document as it was before the step, and nothing is stored until both the inverse
// and the new document exist, which keeps steps and inverses paired by index.
std::expected<void, ReplaceError> Transaction::step(Step step)
{
    auto inverse = step.invert(doc_);
    if (!inverse) {
        return std::unexpected(ReplaceError::of(inverse.error()));
    }
    auto next = doc_.apply(step);
    ORLITH_TRY(next);
    doc_ = std::move(*next);
    steps_.push_back(std::move(step));
    inverted_.push_back(std::move(*inverse));
    return {};
}

Position Transaction::map(Position pos, bool after) const
{
    for (Step const& step : steps_) {
        pos = step.map(pos, after);
    }
    return pos;
}

std::vector<Range> Transaction::changed_ranges() const
{
    std::vector<Range> ranges;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        Position from = steps_[i].from;
        Position to = steps_[i].to;
        // A step's range is given in positions from before it ran, so mapping begins with the step
        // itself: three characters inserted at 5 turn 5 to 5 into 5 to 8.
        for (std::size_t k = i; k < steps_.size(); ++k) {
            from = steps_[k].map(from, false);
            to = steps_[k].map(to, true);
        }
        Range const range{from, to};
        // Equal ranges must be dropped here, since each lies within the other and the pass below
        // would discard both.
        if (std::find(ranges.begin(), ranges.end(), range) == ranges.end()) {
            ranges.push_back(range);
        }
    }
    if (ranges.size() <= 1) {
        return ranges;
    }
    std::vector<Range> kept;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        bool within = false;
        for (std::size_t k = 0; k < ranges.size() && !within; ++k) {
            within = k != i && ranges[k].from <= ranges[i].from && ranges[i].to <= ranges[k].to;
        }
        if (!within) {
            kept.push_back(ranges[i]);
        }
    }
    return kept;
}

}  // namespace document
