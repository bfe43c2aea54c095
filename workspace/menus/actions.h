#pragma once

#include <string_view>

#include "vorn/input/action.h"

// The account menu's own commands. Only the menu dispatches them, so a keymap cannot build them.
namespace workspace::menus {

struct OpenFeedback : vorn::TypedAction<OpenFeedback> {
    static constexpr std::string_view action_name = "workspace::OpenFeedback";
    static constexpr std::string_view documentation = "Opens Give feedback's dialog.";
    static constexpr bool json_buildable = false;
};

struct RequestSignOut : vorn::TypedAction<RequestSignOut> {
    static constexpr std::string_view action_name = "workspace::RequestSignOut";
    static constexpr std::string_view documentation =
        "The sign-out request the account menu's Log out makes, which the window\ncarries out once the open page is saved.";
    static constexpr bool json_buildable = false;
};

}  // namespace workspace::menus
