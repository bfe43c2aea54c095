#pragma once

#include <optional>

#include "storage/store.h"

namespace storage {

// What the start-up reads from the store before the main window opens.
struct KeptAtStart {
    Settings settings;  // empty when the settings could not be read: every setting at its default
    std::optional<WindowPlacement> placement;
};

// Reads the settings and the window's place. Neither failure stops the start: each is logged as a
// warning and the part that could not be read falls back to nothing kept.
KeptAtStart read_kept_at_start(Store const& store);

}  // namespace storage
