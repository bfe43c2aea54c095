#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "api/canvas.h"

// The canvas's own undo and redo of moved and archived cards. An entry changes stacks only once
// its step reached the service; a move or deletion that failed to save is forgotten. Undo and Redo
// wait for one another and for the archives of deletions not yet answered: an Undo meanwhile
// would restore cards that the archive then takes away on the service.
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

class History {
public:
    // Records a new change on the undo stack, emptying redo; returns its step number. Each stack
    // keeps its last `limit` entries.
    std::uint64_t record(std::variant<Moved, Archived> change);
    // Records a deletion whose archive is now asked for.
    std::uint64_t record_deletion(Archived archived);
    // Removes every entry numbered `step` from both stacks.
    void forget(std::uint64_t step);

    // The archive of the deletion `step` was answered; a failed one is forgotten, with the Undo or
    // Redo pressed meanwhile, since the deletion it meant to undo never happened. Returns that
    // Undo (false) or Redo (true) when it is to run now, the last archive answered.
    [[nodiscard]] std::optional<bool> deletion_answered(std::uint64_t step, bool archived);
    // An Undo (false) or Redo (true): the entry to save, none when the stack is empty or while
    // the history is busy (an Undo or Redo pressed while only deletions are unanswered is held
    // until they are, so that a quick Ctrl+Z after Delete is not lost).
    [[nodiscard]] Entry const* step(bool redo);
    // The step's save was answered: its entry moves to the other stack when it saved and is still
    // the top of its own.
    void stepped(std::uint64_t step, bool redo, bool saved);

    [[nodiscard]] std::vector<Entry> const& undo() const { return undo_; }
    [[nodiscard]] std::vector<Entry> const& redo() const { return redo_; }
    // An Undo or Redo is being saved.
    [[nodiscard]] bool stepping() const { return stepping_; }
    [[nodiscard]] std::optional<bool> held() const { return held_; }
    [[nodiscard]] bool busy() const { return stepping_ || deleting_ > 0; }

private:
    std::vector<Entry> undo_;
    std::vector<Entry> redo_;
    std::uint64_t next_step_ = 0;
    bool stepping_ = false;
    // Deletions whose archive has not been answered.
    std::uint32_t deleting_ = 0;
    std::optional<bool> held_;
};

// Appends, dropping the oldest entry once the stack held `limit`.
void push(std::vector<Entry>& stack, Entry entry);

}  // namespace workspace::canvas::history
