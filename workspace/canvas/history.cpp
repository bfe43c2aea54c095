// The canvas's undo and redo of moved and archived cards.

#include "workspace/canvas/history.h"

#include <utility>

namespace workspace::canvas::history {

void push(std::vector<Entry>& stack, Entry entry)
{
    // At the limit the oldest entry makes way for the new one.
    if (stack.size() >= limit) {
        stack.erase(stack.begin());
    }
    stack.push_back(std::move(entry));
}

void History::forget(std::uint64_t step)
{
    std::erase_if(undo_, [&](Entry const& e) { return e.step == step; });
    std::erase_if(redo_, [&](Entry const& e) { return e.step == step; });
}

std::uint64_t History::record(std::variant<Moved, Archived> change)
{
    std::uint64_t const step = next_step_++;
    push(undo_, Entry{step, std::move(change)});
    // A new change makes the undone steps unreachable.
    redo_.clear();
    return step;
}

std::uint64_t History::record_deletion(Archived archived)
{
    // The deletion can be undone from the stack at once, though its answer is still pending.
    ++deleting_;
    return record(std::move(archived));
}

std::optional<bool> History::deletion_answered(std::uint64_t step, bool archived)
{
    deleting_ -= 1;
    if (!archived) {
        forget(step);
        // An undo held back during a failed deletion is dropped with it.
        held_.reset();
        return std::nullopt;
    }
    // The held press is handed back only after the last pending deletion is answered.
    if (deleting_ == 0 && held_) {
        return std::exchange(held_, std::nullopt);
    }
    return std::nullopt;
}

Entry const* History::step(bool redo)
{
    if (busy()) {
        // Only the latest press is held, and none while a step is being saved.
        if (!stepping_) {
            held_ = redo;
        }
        return nullptr;
    }
    auto const& from = redo ? redo_ : undo_;
    if (from.empty()) {
        return nullptr;
    }
    stepping_ = true;
    // The entry stays on its stack until stepped() confirms the save.
    return &from.back();
}

void History::stepped(std::uint64_t step, bool redo, bool saved)
{
    stepping_ = false;
    if (!saved) {
        return;
    }
    auto& taken = redo ? redo_ : undo_;
    auto& other = redo ? undo_ : redo_;
    // The top may have changed during the save, so it is matched by number.
    if (!taken.empty() && taken.back().step == step) {
        Entry entry = std::move(taken.back());
        taken.pop_back();
        push(other, std::move(entry));
    }
}

}  // namespace workspace::canvas::history
