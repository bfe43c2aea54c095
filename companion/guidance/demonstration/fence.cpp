// The place a demonstration expects to act on.

#include "companion/guidance/demonstration/fence.h"

namespace workspace::vael::guidance::demonstration {

Fence Fence::of(api::vael::context::Context const& context)
{
    Fence fence{.route = context.route};
    if (context.document) {
        fence.page = context.document->page_id;
        fence.revision = context.document->revision;
    }
    return fence;
}

}  // namespace workspace::vael::guidance::demonstration
