// The undo and redo history and its rebasing through others' changes.

#include "editor/history.h"

#include <ranges>

namespace editor::history {

namespace {

std::ptrdiff_t size_change(document::Step const& step)
{
    if (step.kind == document::Step::Kind::Restyle) {
        return 0;
    }
    return static_cast<std::ptrdiff_t>(step.slice.size()) - static_cast<std::ptrdiff_t>(step.to - step.from);
}

document::Step shifted(document::Step step, std::ptrdiff_t by)
{
    step.from = static_cast<document::Position>(static_cast<std::ptrdiff_t>(step.from) + by);
    step.to = static_cast<document::Position>(static_cast<std::ptrdiff_t>(step.to) + by);
    return step;
}

// Moves `step` (made on a document) past `other` (made on the same document) when the two are
// apart: the result applies after `other`. Touching ranges count as overlapping, since which of
// two insertions at one point goes first is not knowable here.
std::optional<document::Step> past(document::Step const& step, document::Step const& other)
{
    if (other.to < step.from) {
        return shifted(step, size_change(other));
    }
    if (other.from > step.to) {
        return step;
    }
    return std::nullopt;
}

// Rebases a run of steps that applies to the document `remote` applies to. On success the run
// applies after `remote`, and `remote` becomes the change as it would be made after the run.
bool rebase_run(std::vector<document::Step>& run, document::Step& remote)
{
    std::vector<document::Step> moved;
    moved.reserve(run.size());
    for (document::Step const& step : run) {
        auto step_after = past(step, remote);
        auto remote_after = past(remote, step);
        if (!step_after || !remote_after) {
            return false;
        }
        moved.push_back(std::move(*step_after));
        remote = std::move(*remote_after);
    }
    run = std::move(moved);
    return true;
}

document::Position map_through(document::Step const& remote, document::Position position)
{
    return remote.map(position, true);
}

[[nodiscard]] std::expected<document::Document, document::ReplaceError> replay(document::Document document,
                                                                 std::vector<document::Step> const& steps)
{
    for (document::Step const& step : steps) {
        auto next = document.apply(step);
        if (!next) {
            return std::unexpected(next.error());
        }
        document = std::move(*next);
    }
    return document;
}

}  // namespace

void History::record(document::Transaction const& transaction, commands::HistoryKind kind,
                     document::Position before_anchor, document::Position before_head, document::Position after_anchor,
                     document::Position after_head, vorn::Instant now)
{
    if (transaction.steps().empty()) {
        return;
    }
    redo_.clear();
    auto const reversed_inverses = transaction.inverted() | std::views::reverse;
    if (!undo_.empty()) {
        Entry& last = undo_.back();
        // A clock that went back counts as within the pause.
        bool const within = now < last.recorded_at || now - last.recorded_at < join_within;
        if (!last.redone && kind != commands::HistoryKind::Standalone && kind == last.kind &&
            before_anchor == last.after_anchor && before_head == last.after_head && within) {
            last.steps.insert(last.steps.end(), transaction.steps().begin(), transaction.steps().end());
            std::vector<document::Step> inverses(reversed_inverses.begin(), reversed_inverses.end());
            inverses.insert(inverses.end(), last.inverses.begin(), last.inverses.end());
            last.inverses = std::move(inverses);
            last.after_anchor = after_anchor;
            last.after_head = after_head;
            last.recorded_at = now;
            return;
        }
    }
    if (undo_.size() >= capacity) {
        undo_.pop_front();
    }
    undo_.push_back(Entry{
        .steps = transaction.steps(),
        .inverses = {reversed_inverses.begin(), reversed_inverses.end()},
        .recorded_at = now,
        .before_anchor = before_anchor,
        .before_head = before_head,
        .after_anchor = after_anchor,
        .after_head = after_head,
        .redone = false,
        .kind = kind,
    });
}

Outcome History::undo_on(document::Document const& current)
{
    if (undo_.empty()) {
        return NothingToDo{};
    }
    Entry& entry = undo_.back();
    auto document = replay(current, entry.inverses);
    if (!document) {
        return document.error();
    }
    Restored restored{entry.inverses, std::move(*document), entry.before_anchor, entry.before_head};
    redo_.push_back(std::move(entry));
    undo_.pop_back();
    return restored;
}

Outcome History::redo_on(document::Document const& current)
{
    if (redo_.empty()) {
        return NothingToDo{};
    }
    Entry& entry = redo_.back();
    auto document = replay(current, entry.steps);
    if (!document) {
        return document.error();
    }
    Restored restored{entry.steps, std::move(*document), entry.after_anchor, entry.after_head};
    entry.redone = true;
    if (undo_.size() >= capacity) {
        undo_.pop_front();
    }
    undo_.push_back(std::move(entry));
    redo_.pop_back();
    return restored;
}

void History::rebase(document::Step const& remote)
{
    // Undo entries apply newest first to the current page: each one's inverses take the change
    // past them, and the older entries meet the change as it stands before the newer edits.
    document::Step change = remote;
    for (std::size_t i = undo_.size(); i-- > 0;) {
        Entry& entry = undo_[i];
        document::Step const before_entry = change;
        std::vector<document::Step> inverses = entry.inverses;
        if (!rebase_run(inverses, change)) {
            undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
        // Redo replays the steps on the page the inverses made, where the change stands as
        // `change` now does.
        document::Step at_start = change;
        std::vector<document::Step> steps = entry.steps;
        if (!rebase_run(steps, at_start)) {
            undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
        entry.inverses = std::move(inverses);
        entry.steps = std::move(steps);
        entry.before_anchor = map_through(change, entry.before_anchor);
        entry.before_head = map_through(change, entry.before_head);
        entry.after_anchor = map_through(before_entry, entry.after_anchor);
        entry.after_head = map_through(before_entry, entry.after_head);
    }
    // Redo entries apply to the current page top first, each on the page the one above made.
    change = remote;
    for (std::size_t i = redo_.size(); i-- > 0;) {
        Entry& entry = redo_[i];
        document::Step const before_entry = change;
        std::vector<document::Step> steps = entry.steps;
        if (!rebase_run(steps, change)) {
            redo_.erase(redo_.begin(), redo_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
        document::Step at_end = change;
        std::vector<document::Step> inverses = entry.inverses;
        if (!rebase_run(inverses, at_end)) {
            redo_.erase(redo_.begin(), redo_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
        entry.steps = std::move(steps);
        entry.inverses = std::move(inverses);
        entry.before_anchor = map_through(before_entry, entry.before_anchor);
        entry.before_head = map_through(before_entry, entry.before_head);
        entry.after_anchor = map_through(change, entry.after_anchor);
        entry.after_head = map_through(change, entry.after_head);
    }
}

}  // namespace editor::history
