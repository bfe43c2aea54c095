// Whether a look at a window is ready.

#include "companion/guidance/glance.h"

namespace workspace::vael::guidance::instructions {

api::vael::context::Target const* Glance::ready(std::string_view id) const
{
    for (auto const& target : targets) {
        if (target.id == id && target.ready) {
            return &target;
        }
    }
    return nullptr;
}

}  // namespace workspace::vael::guidance::instructions
