#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <variant>

#include "vorn/app/app.h"
#include "vorn/platform/prompt.h"
#include "workspace/navigation/history.h"

// Leaving the current place without losing the open page's changes: a move or a departure waits
// for the page to save, and a failed save asks the writer before anything is discarded.
namespace workspace {

class Leaving {
public:
    // A move waiting for the page to save: where it goes, and the history before the first of the
    // moves still waiting, which "Keep Editing" puts back.
    struct Navigate {
        navigation::Place target;
        navigation::History snapshot;
    };
    // The window closing or the application quitting.
    struct Depart {};
    // The discard question is on screen; the task waits for the answer and holds the leave it
    // settles. Dropping the state cancels the task.
    struct Asking {
        vorn::Task<void> task;
    };

    Leaving() = default;
    Leaving(Navigate navigate) : state_(std::move(navigate)) {}
    Leaving(Depart depart) : state_(depart) {}
    Leaving(Asking asking) : state_(std::move(asking)) {}

    bool none() const { return std::holds_alternative<std::monostate>(state_); }
    bool asking() const { return std::holds_alternative<Asking>(state_); }
    // A move or a departure waiting for the page to save.
    bool waiting() const { return navigate() != nullptr || departing(); }
    bool departing() const { return std::holds_alternative<Depart>(state_); }
    Navigate const* navigate() const { return std::get_if<Navigate>(&state_); }

    // Takes a waiting move or departure out, leaving no leave; none for the other states, which
    // stay.
    std::optional<Leaving> take_waiting();

private:
    std::variant<std::monostate, Navigate, Depart, Asking> state_;
};

// The open page as a leave sees it: which page, and whether it holds changes the service has not
// confirmed (a page still loading, or that failed to load, holds none).
struct PageOnScreen {
    std::optional<navigation::PageId> page;
    bool unsaved = false;
};

// The history a move can be undone to. Moves made while one waits share the waiting move's
// snapshot, so "Keep Editing" undoes them together. None while the writer is being asked: the move
// is dropped.
std::optional<navigation::History> snapshot(Leaving const& pending, navigation::History const& history);

// The moves: each first takes the snapshot, then moves the history at once and gives the leave to
// hand to `Workspace::leave`. None when the move is dropped (the writer is being asked) or there is
// no place that way; the history is then unchanged.
std::optional<Leaving> navigate(navigation::History& history, Leaving const& pending, navigation::Place target);
std::optional<Leaving> go_back(navigation::History& history, Leaving const& pending);
std::optional<Leaving> go_forward(navigation::History& history, Leaving const& pending);

// What `Workspace::leave` does with a new leave, given the pending one.
enum class LeaveStep {
    Dropped,      // the discard question is open: nothing else may leave
    Arrive,       // nothing to save, or staying on the open page
    WaitForSave,  // the new leave becomes the pending one and the page saves now
};
LeaveStep leave_step(Leaving const& pending, Leaving const& next, PageOnScreen const& page);

// The writer kept the changes: a move's history goes back to its snapshot; a departure is dropped
// and the window stays open.
void keep_editing(Leaving leave, navigation::History& history);

// The question asked when a waiting save failed.
struct DiscardQuestion {
    static constexpr vorn::PromptLevel level = vorn::PromptLevel::Warning;
    static constexpr std::string_view message = "Your latest changes are not saved.";
    static constexpr std::string_view detail = "Orlith could not confirm them. If you leave now, they are lost.";
    static constexpr std::size_t discard = 1;

    // The answer that keeps the work comes first and cancels, so closing the prompt keeps it too.
    static std::array<vorn::PromptButton, 2> buttons();
    // Only the second answer discards; no answer keeps.
    static bool discards(std::optional<std::size_t> answer) { return answer == discard; }
};

}  // namespace workspace
