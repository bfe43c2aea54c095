#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/icon/icon_name.h"
#include "workspace/leaving.h"
#include "workspace/navigation/history.h"

// The settings' sidebar: the way back to where the writer was, and one row per section.
namespace workspace::sidebars::settings {

struct Section {
    std::string_view label;
    ui::icon::IconName icon;
    std::string_view target;
};

// In the settings' order; a section's byte is its index.
inline constexpr std::array<Section, 7> sections{{
    {"Preferences", ui::icon::IconName::Sun, "settings.preferences"},
    {"Vael", ui::icon::IconName::FollowMe, "settings.vael"},
    {"Profile", ui::icon::IconName::Person, "settings.profile"},
    {"Voice & Style", ui::icon::IconName::Sparkle, "settings.models"},
    {"Security", ui::icon::IconName::LockKey, "settings.security"},
    {"Notifications", ui::icon::IconName::Bell, "settings.notifications"},
    {"Support", ui::icon::IconName::Help, "settings.support"},
}};

// Where "Back to app" goes from `history`: the newest place before the settings that is not a
// settings place, else the library home.
navigation::Place back_to_app_target(navigation::History const& history);
// The move "Back to app" makes: the history's current place becomes that target, the lists stay as
// they are, and the leave to hand to the workspace. None, changing nothing, while a move may not
// start (the writer is being asked about unsaved changes).
std::optional<Leaving> back_to_app(navigation::History& history, Leaving const& pending);

}  // namespace workspace::sidebars::settings
