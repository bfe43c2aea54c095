// Reading from the store what start-up needs before the main window opens.

#include "storage/kept_at_start.h"

#include "util/log.h"

namespace storage {

KeptAtStart read_kept_at_start(Store const& store)
{
    KeptAtStart kept;
    if (auto settings = store.settings()) {
        kept.settings = std::move(*settings);
    } else {
        util::log::warn("orlith", "the settings could not be read: {}", settings.error());
    }
    // Read whatever the settings gave: the window's place is independent of them.
    if (auto placement = store.window_placement()) {
        kept.placement = std::move(*placement);
    } else {
        util::log::warn("orlith::window_placement", "the window's place could not be read: {}", placement.error());
    }
    return kept;
}

}  // namespace storage
