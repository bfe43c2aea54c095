#pragma once

#include <unordered_set>

#include "vorn/app/app.h"

namespace vorn {

// The entities `f` reads, so that an element whose output is kept is drawn afresh once one of
// them is notified; the record of the whole frame keeps them too.
template <typename F>
std::unordered_set<EntityId> detect_accessed_entities(App& app, F&& f)
{
    std::unordered_set<EntityId> before = app.entities().take_accessed();
    f();
    std::unordered_set<EntityId> read = app.entities().take_accessed();
    app.entities().extend_accessed(before);
    app.entities().extend_accessed(read);
    return read;
}

}  // namespace vorn
