// The workspace hooks the page it shows into the companion's reading along.

#include "vorn/window/window.h"
#include "workspace/vael/follow/follow.h"
#include "workspace/vael/vael.h"
#include "workspace/workspace.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace {

void Workspace::vael_follow_page(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto companion = vael();
    if (!companion) {
        return;
    }
    // Stays empty when no page shows, and follow_page is called all the same, so the companion
    // also learns that there is nothing to follow.
    std::optional<vael::follow::OpenPage> open;
    if (auto page = vael_page(cx)) {
        auto const& shown = page->view.read(cx).page();
        // The ids come from the page as the view shows it now.
        open = vael::follow::OpenPage{shown.project_id, shown.id, page->editor};
    }
    companion->update(cx, [&](vael::Vael& v, vorn::Context<vael::Vael>& c) { v.follow_page(std::move(open), window, c); });
}

}  // namespace workspace
