#pragma once

// Who is signed in, at the foot of every sidebar: the avatar and the name. Pressing it opens the
// account menu above it, through the workspace's menu host.

#include <optional>
#include <string>

#include "ui/anchors.h"
#include "ui/context_menu.h"
#include "ui/menu_slot.h"
#include "ui/motion/motion.h"
#include "ui/popup_opening.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "workspace/account/avatar.h"

namespace workspace::shell::account_control {

// The anchor the control records its row under, which the menu opens above.
inline constexpr std::string_view anchor_name = "account-control";

// The name shown: the account's, else "Account".
util::SharedString shown_name(std::optional<std::string> const& name);
// The menu button's accessibility label for a shown name.
util::SharedString menu_button_label(util::SharedString const& shown_name);

struct AccountControl {
    account::avatar::ProfileAvatar avatar;
    util::SharedString name;
    // The account menu is the workspace's open popup.
    bool selected = false;
    ui::anchors::Anchors anchors;
    std::optional<ui::press::ClickHandler> on_click;

    bool shows_same(AccountControl const& other) const
    {
        return name == other.name && avatar.initial() == other.avatar.initial() && avatar.photo() == other.avatar.photo() &&
               selected == other.selected;
    }
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

// The control's box at the sidebar's foot, which it takes as a cached view.
vorn::StyleRefinement foot_size();

// The control as the companion knows it: the target "app.profile".
vorn::AnyElement as_target(vorn::AnyElement control);

// The menu's rows: the address when there is one, then the library, the settings, the preferences,
// feedback and, after a line, Log out.
ui::context_menu::BuildFn account_menu(std::optional<util::SharedString> email);

// The menu arrives from a little below its place, faded and slightly small, grown from its foot.
inline constexpr ui::motion::Pose menu_entrance{0.0f, 0.95f, 2.0f, ui::motion::Origin::Bottom};

// Opens the account menu for `owner` in `host`'s slot above where the control was last drawn;
// nothing when it was never drawn, and nothing while the host refuses to reopen a menu that a press
// on the control itself just closed.
template <typename Host, typename Owner>
void open_account_menu(Host& host, Owner owner, ui::anchors::Anchors const& anchors, std::optional<util::SharedString> email,
                       vorn::Window& window, vorn::Context<Host>& cx)
{
    auto const bounds = anchors.get(anchor_name);
    if (!bounds) {
        return;
    }
    host.open_menu(owner, ui::menu_slot::Placement::above(*bounds), account_menu(std::move(email)), window, cx);
    if (auto& open = host.menu_slot().open; open && open->owner == owner) {
        open->motion = menu_entrance;
    }
}

}  // namespace workspace::shell::account_control
