// Applying and keeping the writer's theme choice.

#include "orlith/appliers/appliers.h"
#include "orlith/appliers/keep_settings.h"
#include "theme/actions.h"
#include "theme/theme.h"
#include "vorn/app/app.h"

namespace orlith::theme_choice {

namespace {

// Handles the theme action by applying a new preference and then queuing its word to be kept under
// "theme". System leaves the switch by break and shares the final return, which also covers a
// value outside the enumerators.
std::string word(theme::ThemePreference preference)
{
    switch (preference) {
    case theme::ThemePreference::Light:
        return "light";
    case theme::ThemePreference::Dark:
        return "dark";
    case theme::ThemePreference::System:
        break;
    }
    return "system";
}

}  // namespace

void init(vorn::App& app, workspace::local::LocalStore store)
{
    app.on_action<theme::SetTheme>([store = std::move(store)](theme::SetTheme const& chosen, vorn::App& app) {
        // Choosing the current preference again neither applies nor writes anything.
        if (app.global<theme::Theme>().preference == chosen.preference) {
            return;
        }
        theme::set_preference(chosen.preference, app);
        appliers::keep_settings(app, store, {{"theme", word(chosen.preference)}}, "orlith::theme_choice",
                                "the theme could not be kept: {}");
    });
}

}  // namespace orlith::theme_choice
