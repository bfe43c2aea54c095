#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/icon/icon_name.h"

// The settings' sections, in the order the sidebar lists them. A section travels as its byte (its
// index here) in the settings place and in `nav::ShowSettings`.
namespace workspace::settings {

enum class SettingsSection : std::uint8_t { Preferences, Vael, Profile, VoiceAndStyle, Security, Notifications, Support };

struct SectionFacts {
    SettingsSection section;
    std::string_view title;   // the sidebar row's label and the content target's label
    std::string_view target;  // the sidebar row as a companion target
    std::string_view route;   // after "/settings?section=" where the companion is told the writer is
    ui::icon::IconName icon;
};

inline constexpr std::array<SectionFacts, 7> sections{{
    {SettingsSection::Preferences, "Preferences", "settings.preferences", "preferences", ui::icon::IconName::Sun},
    {SettingsSection::Vael, "Vael", "settings.vael", "vael", ui::icon::IconName::FollowMe},
    {SettingsSection::Profile, "Profile", "settings.profile", "profile", ui::icon::IconName::Person},
    {SettingsSection::VoiceAndStyle, "Voice & Style", "settings.models", "models", ui::icon::IconName::Sparkle},
    {SettingsSection::Security, "Security", "settings.security", "security", ui::icon::IconName::LockKey},
    {SettingsSection::Notifications, "Notifications", "settings.notifications", "notifications", ui::icon::IconName::Bell},
    {SettingsSection::Support, "Support", "settings.support", "support", ui::icon::IconName::Help},
}};

constexpr std::uint8_t byte_of(SettingsSection section) { return static_cast<std::uint8_t>(section); }

// The section a byte names; a byte past the table (a place from a newer build) is Preferences.
constexpr SettingsSection section_of(std::uint8_t byte)
{
    return byte < sections.size() ? static_cast<SettingsSection>(byte) : SettingsSection::Preferences;
}

constexpr SectionFacts const& facts_of(SettingsSection section) { return sections[byte_of(section)]; }

// What the settings window tells its owner.
enum class SettingsEvent { LogOut, SessionEnded };

}  // namespace workspace::settings
