// The canvas's undo and redo of moved and archived cards.

#include "workspace/canvas/history.h"

#include <utility>

namespace workspace::canvas::history {

void push(std::vector<Entry>& stack, Entry entry)
{
    if (stack.size() >= limit) {
        stack.erase(stack.begin());
    }
    stack.push_back(std::move(entry));
}

void History::forget(std::uint64_t step)
{
    std::erase_if(undo, [&](Entry const& e) { return e.step == step; });
    std::erase_if(redo, [&](Entry const& e) { return e.step == step; });
}

std::uint64_t History::record(std::variant<Moved, Archived> change)
{
    std::uint64_t const step = next_step++;
    push(undo, Entry{step, std::move(change)});
    redo.clear();
    return step;
}

}  // namespace workspace::canvas::history
