// The navigation history's moves.

#include "workspace/navigation/history.h"

#include <utility>

namespace workspace::navigation {

void History::go_to(Place target)
{
    if (target == current) {
        return;
    }
    back.push_back(std::exchange(current, std::move(target)));
    forward.clear();
}

bool History::go_back()
{
    if (back.empty()) {
        return false;
    }
    forward.push_back(std::exchange(current, std::move(back.back())));
    back.pop_back();
    return true;
}

bool History::go_forward()
{
    if (forward.empty()) {
        return false;
    }
    back.push_back(std::exchange(current, std::move(forward.back())));
    forward.pop_back();
    return true;
}

void History::forget(ProjectId const& project)
{
    auto const named = [&](Place const& place) { return place.belongs_to(project); };
    std::erase_if(back, named);
    std::erase_if(forward, named);
    if (!named(current)) {
        return;
    }
    if (back.empty()) {
        current = Place::Library{};
        return;
    }
    current = std::move(back.back());
    back.pop_back();
}

}  // namespace workspace::navigation
