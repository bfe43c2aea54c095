#pragma once

#include <cstdint>
#include <string_view>

#include "vorn/input/action.h"
#include "workspace/settings/section.h"

// The settings' way in: the account menu's items and the settings sidebar show a section with it.
namespace workspace::settings::nav {

// The sections the account menu's items show, by their byte.
inline constexpr std::uint8_t preferences_section = byte_of(SettingsSection::Preferences);
inline constexpr std::uint8_t profile_section = byte_of(SettingsSection::Profile);

struct ShowSettings : vorn::TypedAction<ShowSettings> {
    static constexpr std::string_view action_name = "workspace::ShowSettings";
    static constexpr std::string_view documentation = "Shows a section of the settings, as the account menu's items do.";
    static constexpr bool json_buildable = false;
    std::uint8_t section = preferences_section;

    ShowSettings() = default;
    explicit ShowSettings(std::uint8_t section) : section(section) {}
    friend bool operator==(ShowSettings const& a, ShowSettings const& b) { return a.section == b.section; }
};

}  // namespace workspace::settings::nav
