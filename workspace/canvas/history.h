#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "api/canvas.h"

// The canvas's own undo and redo of moved and archived cards. An entry changes stacks only once
// its step reached the service; a move or deletion that failed to save is forgotten.
namespace workspace::canvas::history {

inline constexpr std::size_t limit = 100;

struct Moved {
    std::vector<api::canvas::CardPosition> before;
    std::vector<api::canvas::CardPosition> after;
};
struct Archived {
    // As shown when archived, in selection order.
    std::vector<api::canvas::Card> cards;
};

struct Entry {
    std::uint64_t step = 0;
    std::variant<Moved, Archived> change;
};

struct History {
    std::vector<Entry> undo;
    std::vector<Entry> redo;
    std::uint64_t next_step = 0;
    // An Undo or Redo is being saved; further ones wait for it.
    bool stepping = false;
    // Deletions whose archive has not been answered: an Undo meanwhile would restore cards that
    // the archive then takes away on the service, so Undo and Redo wait for them too.
    std::uint32_t deleting = 0;
    // An Undo (false) or Redo (true) pressed while a deletion's archive was unanswered: it runs
    // once every archive is answered, so a quick Ctrl+Z after Delete is not lost; a failed archive
    // drops it, since the deletion it meant to undo never happened.
    std::optional<bool> held;

    bool busy() const { return stepping || deleting > 0; }

    // Removes every entry numbered `step` from both stacks.
    void forget(std::uint64_t step);
    // Records a new change on `undo`, emptying `redo`; returns its step number.
    std::uint64_t record(std::variant<Moved, Archived> change);
};

// Appends, dropping the oldest entry once the stack held `limit`.
void push(std::vector<Entry>& stack, Entry entry);

}  // namespace workspace::canvas::history
