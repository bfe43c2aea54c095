// The word count's rules: a counting run from a page's words, and each milestone reached once.
#include "companion/milestones/counter.h"

namespace workspace::vael::milestones {

void Counter::start(std::optional<std::pair<std::string, std::uint64_t>> page)
{
    counts_ = {};
    if (page) {
        counts_.page_id = std::move(page->first);
        counts_.base = page->second;
    }
}

void Counter::counting(runtime::Instant now)
{
    counts_.counting.reset();
    counts_.counted_at = now;
}

std::optional<std::uint64_t> Counter::reached(std::uint64_t words)
{
    auto const added = words > counts_.base ? words - counts_.base : 0;
    auto const highest = milestones::reached(counts_.next, added);
    if (!highest) {
        return std::nullopt;
    }
    counts_.next = *highest + 1;
    return table[*highest];
}

}  // namespace workspace::vael::milestones
