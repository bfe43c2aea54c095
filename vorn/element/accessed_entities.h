#pragma once

#include <unordered_set>

#include "vorn/app/app.h"

namespace vorn {

// The entities `f` reads, so that an element whose output is kept is drawn afresh once one of
// them is notified; the record of the whole frame keeps them too. What the frame read before is
// set aside whole and put back whole: copied back, it made every build cost all the builds
// before it, and a frame of many kept elements cost the square of their number.
template <typename F>
std::unordered_set<EntityId> detect_accessed_entities(App& app, F&& f)
{
    std::unordered_set<EntityId> before = app.entities().take_accessed();
    f();
    std::unordered_set<EntityId> read = app.entities().take_accessed();
    before.insert(read.begin(), read.end());
    app.entities().extend_accessed(std::move(before));
    return read;
}

}  // namespace vorn
