#pragma once

#include <chrono>
#include <optional>
#include <variant>

#include "runtime/instant.h"
#include "vorn/app/app.h"
#include "companion/follow/watcher.h"

// The offer of ideas for a writer who seems stuck: two quiet minutes after an edit of the followed
// page, at most once every ten minutes.
namespace workspace::vael::offer {

inline constexpr std::chrono::seconds quiet{120};
inline constexpr std::chrono::seconds between{600};

struct StuckOffer {
    std::optional<follow::watcher::WriterBlock> subject;  // set by reading along
    std::optional<runtime::Instant> offered_at;
    std::optional<vorn::Task<void>> waiting;
    bool armed = false;  // an edit came since the offer last showed
    bool shown = false;  // the dock shows the offer now
};

struct Show {};
struct Wait {
    runtime::Duration left;
};
struct Nothing {};
using Decision = std::variant<Show, Wait, Nothing>;

// What a countdown that ended decides: nothing without an edit since the last offer, in another
// application or without a subject; else the offer now, or a wait until ten minutes after the
// last one.
Decision decide(StuckOffer const& offer, bool window_active, runtime::Instant now);

// Shows the offer now.
void show(StuckOffer& offer, runtime::Instant now);

}  // namespace workspace::vael::offer
