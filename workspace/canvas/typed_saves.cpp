// The saves of typed text, one at a time for each card field.

#include "workspace/canvas/typed_saves.h"

namespace workspace::canvas::editing {

// Keeps, for each card field, its wait, whether a save is under way and whether another came due
// meanwhile.
bool TypedSaves::due(Key const& key)
{
    auto& save = saves_[key];
    save.waiting.reset();
    if (save.in_flight) {
        save.due = true;
        return false;
    }
    return true;
}

bool TypedSaves::answered(Key const& key)
{
    auto found = saves_.find(key);
    // forget() may have removed the field before its answer came.
    if (found == saves_.end()) {
        return false;
    }
    found->second.in_flight = false;
    // Reading clears the mark, so one due save is sent once.
    if (std::exchange(found->second.due, false)) {
        return true;
    }
    // Erasing the entry would drop a wait still running.
    if (!found->second.waiting) {
        saves_.erase(found);
    }
    return false;
}

std::vector<TypedSaves::Key> TypedSaves::take_waiting()
{
    std::vector<Key> taken;
    for (auto& [key, save] : saves_) {
        if (save.waiting) {
            save.waiting.reset();
            taken.push_back(key);
        }
    }
    return taken;
}

}  // namespace workspace::canvas::editing
