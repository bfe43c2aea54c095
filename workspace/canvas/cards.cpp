// The canvas's cards as last read, and the read that brings them.

#include "workspace/canvas/cards.h"

#include <utility>

namespace workspace::canvas {

// Moves the canvas's cards between being read, loaded and failed. Reads and refreshes share one
// task slot: starting either overwrites it, and each answer empties it. The revision grows here
// even when no cards are loaded and null is returned.
Loaded* Cards::change()
{
    ++revision_;
    return reading_.value();
}

void Cards::read(runtime::Task<void> task)
{
    reading_ = reading::Reading<Loaded>::not_read();
    refreshing_ = false;
    task_ = std::move(task);
}

void Cards::refresh(runtime::Task<void> task)
{
    refreshing_ = true;
    task_ = std::move(task);
}

void Cards::arrived(Loaded loaded)
{
    task_.reset();
    reading_ = reading::Reading<Loaded>::read(std::move(loaded));
    ++revision_;
}

void Cards::failed()
{
    task_.reset();
    reading_ = reading::Reading<Loaded>::failed();
}

bool Cards::refreshed(std::optional<Loaded> loaded)
{
    task_.reset();
    refreshing_ = false;
    auto* shown = reading_.value();
    // An empty answer, or one with no loaded cards to replace, leaves the reading and the revision
    // untouched.
    if (!loaded || !shown) {
        return false;
    }
    *shown = std::move(*loaded);
    ++revision_;
    return true;
}

}  // namespace workspace::canvas
