// The offer of ideas for a writer who seems stuck.

#include "workspace/vael/offer/offer.h"

namespace workspace::vael::offer {

Decision decide(StuckOffer const& offer, bool window_active, runtime::Instant now)
{
    if (!offer.armed || !window_active || !offer.subject) {
        return Nothing{};
    }
    if (!offer.offered_at) {
        return Show{};
    }
    auto const allowed = *offer.offered_at + between;
    if (allowed > now) {
        return Wait{allowed - now};
    }
    return Show{};
}

void show(StuckOffer& offer, runtime::Instant now)
{
    offer.armed = false;
    offer.shown = true;
    offer.offered_at = now;
}

}  // namespace workspace::vael::offer
