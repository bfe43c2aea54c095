// The open page read again after the companion's run changed it on the service, where the open
// editor did not see the change.

#include "vorn/window/window.h"
#include "workspace/workspace.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace {

void Workspace::reload_page_for_vael(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (auto view = open_view()) {
        view->update(cx, [&](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) { v.read_anew(window, c); });
    }
}

}  // namespace workspace
