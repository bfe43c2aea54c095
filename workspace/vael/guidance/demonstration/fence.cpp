/*
 * Builds a fence from the route and any open document's page and revision; the workspace form goes
 * through the context form, so both read the same fields.
 */
#include "workspace/vael/guidance/demonstration/fence.h"

#include "workspace/workspace.h"

namespace workspace::vael::guidance::demonstration {

Fence Fence::of(api::vael::context::Context const& context)
{
    Fence fence{.route = context.route};
    // Without a document, page and revision keep their defaults.
    if (context.document) {
        fence.page = context.document->page_id;
        fence.revision = context.document->revision;
    }
    return fence;
}

Fence Fence::of(Workspace const& workspace, vorn::Window const& window, vorn::App const& app)
{
    return of(workspace.vael_context(window, app));
}

}  // namespace workspace::vael::guidance::demonstration
