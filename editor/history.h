#pragma once

#include <deque>
#include <vector>

#include "document/step.h"
#include "editor/commands/edit.h"
#include "vorn/base/runtime.h"

// The editor's undo and redo entries.
namespace editor::history {

struct Entry {
    // The steps of the recorded transactions in the order they were made (redo replays them).
    std::vector<document::Step> steps;
    // The inverse steps in the order undo applies them: the latest step's first.
    std::vector<document::Step> inverses;
    // The last recording into this entry.
    vorn::Instant recorded_at{};
    document::Position before_anchor = 0;
    document::Position before_head = 0;
    document::Position after_anchor = 0;
    document::Position after_head = 0;
    // Came back from the redo stack; never joined.
    bool redone = false;
    // How the entry's edits group: typing and deleting join neighbours of their own kind.
    commands::HistoryKind kind = commands::HistoryKind::Standalone;
};

struct History {
    // Oldest at the front, at most 100 entries.
    std::deque<Entry> undo;
    // Most recently undone on top.
    std::vector<Entry> redo;
};

}  // namespace editor::history
