#pragma once

// The writer's two choices of look, carried from the settings to the application's handlers,
// which apply and keep them. Made only in code: key bindings cannot name them.

#include <string_view>

#include "theme/preference.h"
#include "vorn/input/action.h"

namespace theme {

struct SetTheme : vorn::TypedAction<SetTheme> {
    static constexpr std::string_view action_name = "theme::SetTheme";
    static constexpr std::string_view documentation =
        "Draws with the chosen theme, as the settings' Theme control chooses it.\n"
        "The application applies and keeps the choice.";
    static constexpr bool json_buildable = false;

    explicit SetTheme(ThemePreference preference) : preference(preference) {}
    ThemePreference preference;
    friend bool operator==(SetTheme const& a, SetTheme const& b) { return a.preference == b.preference; }
};

struct SetTranslucentSidebar : vorn::TypedAction<SetTranslucentSidebar> {
    static constexpr std::string_view action_name = "theme::SetTranslucentSidebar";
    static constexpr std::string_view documentation =
        "Lets the platform's sidebar material show through the window's frame,\n"
        "or not, as the settings' switch chooses. The application applies and\n"
        "keeps the choice.";
    static constexpr bool json_buildable = false;

    explicit SetTranslucentSidebar(bool translucent) : translucent(translucent) {}
    bool translucent;
    friend bool operator==(SetTranslucentSidebar const& a, SetTranslucentSidebar const& b)
    {
        return a.translucent == b.translucent;
    }
};

// Registers the theme's actions with the program; start-up runs it before the application is made.
void register_actions();

}  // namespace theme
