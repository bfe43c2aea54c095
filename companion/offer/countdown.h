#pragma once

#include <optional>
#include <utility>

#include "companion/offer/offer.h"

namespace workspace::vael {
struct VaelTestView;
}  // namespace workspace::vael

// The stuck offer as reading along keeps it: the caret's block it watches, the one countdown under
// way (a new one replaces it), and whether the dock shows the offer.
namespace workspace::vael::offer {

class Countdown {
public:
    // Whether the dock shows the offer now.
    [[nodiscard]] bool shown() const { return offer_.shown; }
    // Takes the offer off the dock; true when it showed.
    bool put_away() { return std::exchange(offer_.shown, false); }
    // The caret's block is `now`: true when the change counts as writing (more blocks or fewer on
    // the same page, or another text in the same block).
    bool keeps_writing(std::optional<follow::watcher::WriterBlock> const& now);
    // The writer edited the followed page: the offer goes (true when it showed) and may come again.
    bool edited();
    // Starts the countdown; one under way is cancelled.
    void wait(vorn::Task<void> countdown) { offer_.waiting = std::move(countdown); }
    // The countdown ran out at `now` (its own task is taken out without cancelling it): whether
    // the offer shows, and then it shows.
    Decision ran_out(bool window_active, runtime::Instant now);
    // Everything starts afresh on the block of the open page.
    void restart(std::optional<follow::watcher::WriterBlock> subject);

private:
    friend struct ::workspace::vael::VaelTestView;

    StuckOffer offer_;
};

}  // namespace workspace::vael::offer
