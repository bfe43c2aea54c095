#include "ui/popup_opening.h"
#include "workspace/sharing/popup.h"
#include "workspace/page_options/actions.h"
#include "workspace/parts/parts.h"
#include "workspace/workspace.h"

// The page options' Share: the workspace's one `Sharing` follows the project, and the share popup
// opens in the workspace's popup slot where the page options were.
namespace workspace {

void Workspace::share_project(page_options::ShareProject const& action, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    cx->update_entity(*panels_->sharing, [&](sharing::Sharing& s, vorn::Context<sharing::Sharing>& c) { s.follow(action.project, c); });
    open_popup(menus::MenuOwner::Share{}, action.placement, ui::motion::Pose{0.0f, 0.95f, -4.0f, ui::motion::Origin::TopRight},
               [this](vorn::Window& window, vorn::Context<Workspace>& cx) {
                   auto popup = cx.new_entity<sharing::popup::SharePopup>([&](vorn::Context<sharing::popup::SharePopup>& c) {
                       return sharing::popup::SharePopup(*panels_->sharing, focus_handle_, window, c);
                   });
                   cx->update_entity(popup, [](sharing::popup::SharePopup& p, vorn::Context<sharing::popup::SharePopup>& c) {
                       p.sync_password(c);
                   });
                   return popup;
               },
               window, cx);
}

}  // namespace workspace
