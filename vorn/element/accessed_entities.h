#pragma once

#include <unordered_set>
#include <vector>

#include "vorn/app/app.h"

namespace vorn {

// What the builds under way have read so far: their own reads, and what the cached views they
// hold read. A frame that draws only the cached views that read a notified entity again must know
// that nothing outside them read it, so each cached view keeps its own reads apart.
struct ReadScope {
    std::unordered_set<EntityId> own;
    std::unordered_set<EntityId> held;
};
// Innermost last; builds nest strictly, one window draws at a time.
std::vector<ReadScope>& read_scopes();

// The entities `f` reads, so that an element whose output is kept is drawn afresh once one of
// them is notified; the record of the whole frame keeps them too. What the frame read before is
// set aside whole and put back whole: copied back, it made every build cost all the builds
// before it, and a frame of many kept elements cost the square of their number. With `own`, `f`
// builds a cached view: `own` gets what it read outside the cached views it holds, and the
// scope around sees its reads as held; without, its reads count as the scope's own.
template <typename F>
std::unordered_set<EntityId> detect_accessed_entities(App& app, F&& f, std::unordered_set<EntityId>* own = nullptr)
{
    std::vector<ReadScope>& scopes = read_scopes();
    std::unordered_set<EntityId> before = app.entities().take_accessed();
    if (!scopes.empty()) {
        scopes.back().own.merge(before);
        before.clear();
    }
    scopes.emplace_back();
    f();
    ReadScope done = std::move(read_scopes().back());
    read_scopes().pop_back();
    std::unordered_set<EntityId> last = app.entities().take_accessed();
    done.own.merge(last);
    std::unordered_set<EntityId> read = done.held;
    read.insert(done.own.begin(), done.own.end());
    if (own) {
        *own = done.own;
    }
    if (read_scopes().empty()) {
        before.insert(read.begin(), read.end());
        app.entities().extend_accessed(std::move(before));
    } else if (own) {
        read_scopes().back().held.insert(read.begin(), read.end());
    } else {
        read_scopes().back().own.merge(done.own);
        read_scopes().back().held.merge(done.held);
    }
    return read;
}

// A cached view whose last output is copied still read what it read then, as a view it holds.
inline void hold_accessed(App& app, std::unordered_set<EntityId> const& read)
{
    std::vector<ReadScope>& scopes = read_scopes();
    if (scopes.empty()) {
        app.entities().extend_accessed(read);
    } else {
        scopes.back().held.insert(read.begin(), read.end());
    }
}

}  // namespace vorn
