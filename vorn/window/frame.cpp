#include "vorn/window/frame.h"

namespace vorn {

void Frame::finish(Frame& rendered)
{
    for (ElementStateKey const& key : accessed_element_states) {
        if (auto kept = rendered.element_states.extract(key)) {
            element_states.insert_or_assign(std::move(kept.key()), std::move(kept.mapped()));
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
