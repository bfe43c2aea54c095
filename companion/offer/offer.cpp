// The offer of ideas for a writer who seems stuck, and the countdown that keeps its rules.

#include "companion/offer/offer.h"

#include "companion/offer/countdown.h"

namespace workspace::vael::offer {

// Decides whether a finished countdown shows the offer, waits longer or does nothing, and keeps
// the state this rests on. An edit arms the offer; ran_out asks decide and, on Show, disarms it
// through show, so another edit is needed before the next one. restart clears everything, the time
// of the last offer included.
Decision decide(StuckOffer const& offer, bool window_active, runtime::Instant now)
{
    if (!offer.armed || !window_active || !offer.subject) {
        return Nothing{};
    }
    if (!offer.offered_at) {
        return Show{};
    }
    auto const allowed = *offer.offered_at + between;
    // An offer made 400 s ago leaves 200 s to wait; at exactly 600 s it shows.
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

bool Countdown::keeps_writing(std::optional<follow::watcher::WriterBlock> const& now)
{
    auto& held = offer_.subject;
    bool writing = false;
    if (now && held && now->same_page(*held)) {
        if (now->count != held->count) {
            writing = true;
        } else if (now->index == held->index) {
            // Texts are compared only at an equal index, because a caret that merely moved to
            // another block sees other text without any writing.
            writing = now->text != held->text;
        }
    }
    // Stored even when none, so the next block seen has nothing to be compared with and does not
    // count as writing.
    held = now;
    return writing;
}

bool Countdown::edited()
{
    offer_.armed = true;
    return std::exchange(offer_.shown, false);
}

Decision Countdown::ran_out(bool window_active, runtime::Instant now)
{
    offer_.waiting.reset();
    auto decision = decide(offer_, window_active, now);
    // After a Wait the offer stays armed, so the caller's follow-up countdown can still show it.
    if (std::holds_alternative<Show>(decision)) {
        show(offer_, now);
    }
    return decision;
}

void Countdown::restart(std::optional<follow::watcher::WriterBlock> subject)
{
    offer_ = StuckOffer{};
    offer_.subject = std::move(subject);
}

}  // namespace workspace::vael::offer
