#pragma once

#include <deque>
#include <expected>
#include <optional>
#include <variant>
#include <vector>

#include "document/step.h"
#include "editor/commands/edit.h"
#include "vorn/base/runtime.h"

// The editor's undo and redo entries.
namespace editor::history {

inline constexpr std::size_t capacity = 100;
// Typing or deleting at one spot joins the previous entry while less than this has passed.
inline constexpr std::chrono::milliseconds join_within{500};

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

// A successful undo or redo: the steps applied (the overlays follow them), the document they made
// and the selection to show.
struct Restored {
    std::vector<document::Step> steps;
    document::Document document;
    document::Position anchor = 0;
    document::Position head = 0;
};
struct NothingToDo {};
// The outcome of undo or redo: nothing to do, the entry no longer fits the page, or restored.
using Outcome = std::variant<NothingToDo, document::ReplaceError, Restored>;

// The page's undo and redo entries; only these operations move them, so that the undo queue
// holds at most `capacity` entries and a new edit ends what was undone.
class History {
public:
    // Oldest at the front.
    std::deque<Entry> const& undo() const { return undo_; }
    // Most recently undone on top.
    std::vector<Entry> const& redo() const { return redo_; }

    // Records an applied transaction; `before_*` is the selection before it. A transaction
    // without steps records nothing and keeps the redo stack.
    void record(document::Transaction const& transaction, commands::HistoryKind kind, document::Position before_anchor,
                document::Position before_head, document::Position after_anchor, document::Position after_head,
                vorn::Instant now);

    // Replays the newest entry's inverses (its steps) on `current`; on success the entry moves to
    // the redo stack (back to the undo queue, marked redone). A failure leaves it where it was.
    Outcome undo_on(document::Document const& current);
    Outcome redo_on(document::Document const& current);

    // Carries the entries across a change made elsewhere (a collaborator's edit, `remote` applied
    // to the current document). Entries the change does not touch keep working on the new page;
    // the first entry it overlaps is dropped with every entry older than it, since those replay
    // through it.
    void rebase(document::Step const& remote);

private:
    std::deque<Entry> undo_;
    std::vector<Entry> redo_;
};

}  // namespace editor::history
