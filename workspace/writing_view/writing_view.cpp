#include "workspace/writing_view/writing_view.h"

#include "vorn/window/window.h"

namespace workspace::writing_view {

WritingView::WritingView(OpenPage open, vorn::FocusHandle focus, std::optional<vorn::FocusId> opener_focus)
    : backup_(std::move(open.backup)),
      connection_(std::move(open.connection)),
      page_(std::move(open.page)),
      project_title_(std::move(open.project_title)),
      shown_title_(page_.title),
      session_(std::move(open.session)),
      focus_(std::move(focus)),
      opener_focus_(opener_focus)
{
}

WritingView WritingView::create(OpenPage open, vorn::Window& window, vorn::Context<WritingView>& cx)
{
    return WritingView(std::move(open), cx.focus_handle(), window.focused());
}

}  // namespace workspace::writing_view
