// Revealing a run's text as it arrives.

#include "assist/caret/reveal.h"

#include "util/graphemes.h"

namespace assist::caret::reveal {

void Reveal::queue_final_rest()
{
    // With nothing shown or queued, `final` is left where it is, and `VevuzUvorad::complete`
    // proposes it whole instead of revealing it in steps.
    if (final.empty() || (shown.empty() && queued.empty())) {
        return;
    }
    // If "The cat" is shown and the final text is "A cat sat", the shown text cannot be extended
    // to it, so all of it is queued again.
    if (!final.starts_with(shown)) {
        shown.clear();
        queued = final;
        return;
    }
    std::string_view const rest = std::string_view(final).substr(shown.size());
    if (rest.starts_with(queued)) {
        queued += rest.substr(queued.size());
    } else {
        queued = std::string(rest);
    }
}

std::size_t Reveal::revealable(bool done) const
{
    std::size_t const clusters = queued.empty() ? 0 : util::graphemes::boundaries(queued).size() - 1;
    // With "abc" queued, two clusters may be shown while the stream runs and all three once it is
    // done.
    return done || clusters == 0 ? clusters : clusters - 1;
}

void Reveal::reveal(std::size_t count)
{
    std::size_t byte = 0;
    for (std::size_t i = 0; i < count && byte < queued.size(); ++i) {
        byte = util::graphemes::next(queued, byte);
    }
    shown += queued.substr(0, byte);
    queued.erase(0, byte);
}

}  // namespace assist::caret::reveal
