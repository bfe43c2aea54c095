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

void Frame::clear()
{
    element_states.clear();
    accessed_element_states.clear();
    scene.clear();
    deferred_draws.clear();
    tooltip_requests.clear();
    window_control_hitboxes.clear();
    prepaint_records.clear();
}

}  // namespace vorn
