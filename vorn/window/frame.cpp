// A frame's finish and its cached views.

#include "vorn/window/frame.h"

namespace vorn {

void Frame::finish(Frame& rendered)
{
    // The entry itself moves over, so a frame that copies most of its output allocates nothing for
    // the states of what it copied.
    for (ElementStateKey const& key : accessed_element_states) {
        if (auto kept = rendered.element_states.extract(key)) {
            auto inserted = element_states.insert(std::move(kept));
            if (!inserted.inserted) {
                inserted.position->second = std::move(inserted.node.mapped());
            }
        }
    }
    scene.finish();
}

std::size_t Frame::add_cached_view(CachedViewPlace place)
{
    std::size_t const index = cached_views.size();
    cached_view_index_.insert_or_assign(place.id, index);
    cached_views.push_back(std::move(place));
    return index;
}

CachedViewPlace const* Frame::cached_view(GlobalElementId const& id) const
{
    auto const found = cached_view_index_.find(id);
    return found == cached_view_index_.end() ? nullptr : &cached_views[found->second];
}

void Frame::clear()
{
    element_states.clear();
    accessed_element_states.clear();
    scene.clear();
    deferred_draws.clear();
    tooltip_requests.clear();
    window_control_hitboxes.clear();
    prepaint_records.clear();
    cached_views.clear();
    cached_view_index_.clear();
}

}  // namespace vorn
