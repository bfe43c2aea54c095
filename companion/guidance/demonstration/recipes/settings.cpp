// The settings recipes.

#include "companion/guidance/demonstration/recipes/settings.h"

#include "companion/guidance/demonstration/recipes/acting.h"

namespace workspace::vael::guidance::demonstration::recipes::settings {

namespace {

namespace settings_said {
// into_settings keeps the promise made here: the Preferences act follows this caption directly.
// Wording and order have to change together.
constexpr std::string_view settings = "Settings brings your app preferences and writing controls together. Let\u2019s open it.";
constexpr std::string_view profile_menu =
    "Your profile menu is the way into Settings. I\u2019ll open it so we can find your preferences.";
constexpr std::string_view models = "Voice & Style controls how Caret and Dari Vuzar write. I\u2019ll open that section so you "
                                    "can see their individual settings.";
constexpr std::string_view caret = "Caret has its own voice and style controls. Its model, base style, and writing "
                                   "characteristics affect suggestions at your cursor.";
constexpr std::string_view caret_style =
    "Start with a base style. I\u2019ll show the choices; picking one saves it for future Caret suggestions.";
constexpr std::string_view caret_styles =
    "Choose the style that fits your writing. The current choice stays selected until you pick another.";
// The claim that no value was changed holds because voice_style_3 only shows controls and has
// style_choices open and close a list; no entry is picked and no text is typed.
constexpr std::string_view draft = "Dari Vuzar has separate controls for longer writing. Changes you make here are saved "
                                   "automatically; I haven\u2019t changed any values.";
// The closing "too" refers back to Caret's choices, so voice_style_sections has to keep
// voice_style_2 ahead of voice_style_3.
constexpr std::string_view draft_style = "Dari Vuzar can use its own base style. I\u2019ll open these choices too.";
constexpr std::string_view draft_styles = "This choice shapes Dari Vuzar rather than Caret. You can keep the two consistent or "
                                          "give each a different style.";
constexpr std::string_view draft_instructions =
    "Custom instructions let you describe your voice in your own words. For example, explain the rhythm or level of detail "
    "you prefer. Your changes save automatically.";
// The theme control has two captions: this one answers a question about the theme through
// choosing_theme, while `preferences` introduces the same control as a stop on the tour in
// settings_3.
constexpr std::string_view theme = "Choose Light, Dark, or System here. System follows your device\u2019s appearance. Select "
                                   "the one you want; the app updates as soon as you choose.";
constexpr std::string_view full_name =
    "Full name is the name on your account. Type the new name here; it saves when you leave the field.";
constexpr std::string_view profile = "Your name lives in Profile. I\u2019ll open it.";
// "The same way" relies on the full_name caption having just explained how an edit is saved, so
// settings_2 only makes sense after settings_1.
constexpr std::string_view display_name =
    "Display name is how the app addresses you. Change it here the same way. I haven\u2019t changed either name.";
constexpr std::string_view preferences = "Preferences controls the app\u2019s appearance. Choose Light, Dark, or System here. "
                                         "Your writing style has its own section in the sidebar.";
constexpr std::string_view voice_style = "Voice & Style is where you choose how Caret and Dari Vuzar write. Each feature has "
                                         "its own model, base style, and custom instructions.";
constexpr std::string_view account = "Profile holds your account details. Security and Notifications, below it in the sidebar, "
                                     "keep your sign-in and what Orlith tells you about.";
constexpr std::string_view back = "Back to app returns you to your workspace. You can ask me about any of these sections while "
                                  "you\u2019re here, or use this button when you\u2019re ready to return.";
}  // namespace settings_said

// Needs the app.settings entry within reach, which opening_settings arranges first. The entry is
// pointed at before the act, so the writer learns where it is and not just that the window
// appeared.
Acted into_settings(Flow flow)
{
    if (auto shown = co_await show(flow, "app.settings", settings_said::settings); !shown) {
        co_return shown;
    }
    if (auto went = co_await flow.act(Act{Act::Preferences{}}); !went) {
        co_return went;
    }
    // The step's result is the wait on settings.content, the same mark opening_settings tests.
    // Steps that follow call has, which is not awaited and answers for that moment only, so the
    // window should be up before they run.
    co_return co_await flow.ready("settings.content");
}

// Takes the shortest way in that the screen allows. With app.settings and app.profile both absent
// and app.sidebar.open present, it presses the sidebar opener, shows and opens the profile menu,
// then hands over to into_settings. With app.settings present, it goes to into_settings directly.
Acted opening_settings(Flow flow)
{
    auto open = flow.has("settings.content");
    // One exit serves two cases: the lookup failed, or Settings is open already and there is
    // nothing to do. Dereferencing is fine on the right of || because a failed lookup has stopped
    // the test by then.
    if (!open || *open) {
        co_return ended(open);
    }
    auto entry = flow.has("app.settings");
    if (!entry) {
        co_return std::unexpected(entry.error());
    }
    if (!*entry) {
        // The profile menu sits in the sidebar, which the canvas keeps closed: opened first, as
        // the writer would.
        auto menu = flow.has("app.profile");
        if (!menu) {
            co_return std::unexpected(menu.error());
        }
        auto closed = flow.has("app.sidebar.open");
        if (!closed) {
            co_return std::unexpected(closed.error());
        }
        // The sidebar is opened only when the profile entry is missing and the opener is there to
        // press. If the profile entry is already present, pressing would be a needless change to
        // the writer's layout.
        if (!*menu && *closed) {
            if (auto opened = co_await press(flow, "app.sidebar.open", Wanted::any); !opened) {
                co_return opened;
            }
        }
        if (auto shown = co_await show(flow, "app.profile", settings_said::profile_menu); !shown) {
            co_return shown;
        }
        if (auto menu = co_await flow.act(Act{Named::Profile}); !menu) {
            co_return menu;
        }
    }
    co_return co_await into_settings(flow);
}

// Does not open Settings itself: it waits for settings.content and passes a failure on, so
// open_settings belongs before it in a recipe.
Acted opening_voice_style(Flow flow)
{
    if (auto open = co_await flow.ready("settings.content"); !open) {
        co_return open;
    }
    auto entry = flow.has("settings.models");
    // Without a Voice & Style entry the step ends here, before the caption that promises to open
    // that section.
    if (!entry || !*entry) {
        co_return ended(entry);
    }
    if (auto shown = co_await show(flow, "settings.models", settings_said::models); !shown) {
        co_return shown;
    }
    co_return co_await flow.act(Act{Act::Models{}});
}

// Takes owned strings, not views like the other helpers, because the text comes from the caller of
// voice_style_control and has to last until the step runs. Both are moved on, as they are used
// once.
Acted showing_control(Flow flow, util::SharedString target, util::SharedString caption)
{
    co_return co_await flow.show(std::move(target), std::move(caption));
}

// A base-style select: its caption, its list opened and shown, and closed again.
Acted style_choices(Flow flow, std::string_view select, std::string_view caption, std::string_view list,
                    std::string_view list_caption)
{
    if (auto shown = co_await show(flow, select, caption); !shown) {
        co_return shown;
    }
    // The same select is pressed twice with opposite wishes, on here and off at the end. The list
    // has to be open before the next line can point at it.
    if (auto opened = co_await press(flow, select, Wanted::on); !opened) {
        co_return opened;
    }
    if (auto shown = co_await show(flow, list, list_caption); !shown) {
        co_return shown;
    }
    // Closing through the select itself leaves the current style as it was, since no entry is
    // pressed, and clears the list away before the next control is shown.
    co_return co_await press(flow, select, Wanted::off);
}

// The whole group is shown before its style select, so the writer sees which feature the choices
// belong to. voice_style_3 also relies on this wait for the Caret group.
Acted voice_style_2(Flow flow)
{
    if (auto shown = co_await show(flow, "settings.voice.vevuz-uvorad", settings_said::caret); !shown) {
        co_return shown;
    }
    co_return co_await style_choices(flow, "settings.voice.vevuz-uvorad.style", settings_said::caret_style,
                                     "settings.voice.vevuz-uvorad.style.options", settings_said::caret_styles);
}

Acted voice_style_3(Flow flow)
{
    // The service may offer no Dari Vuzar settings; the Caret group the step before showed means
    // the pane has loaded, so an absent group is not one still on its way.
    auto offered = flow.has("settings.voice.dari-vuzar");
    if (!offered || !*offered) {
        co_return ended(offered);
    }
    if (auto shown = co_await show(flow, "settings.voice.dari-vuzar", settings_said::draft); !shown) {
        co_return shown;
    }
    if (auto chosen = co_await style_choices(flow, "settings.voice.dari-vuzar.style", settings_said::draft_style,
                                             "settings.voice.dari-vuzar.style.options", settings_said::draft_styles);
        !chosen) {
        co_return chosen;
    }
    // Shown last and left alone: the caption explains what to write, and nothing is entered in the
    // field.
    co_return co_await show(flow, "settings.voice.dari-vuzar.instructions", settings_said::draft_instructions);
}

// The preferences section, unless its theme control is shown already.
Acted at_preferences(Flow flow)
{
    auto shown = flow.has("settings.theme");
    if (!shown || *shown) {
        co_return ended(shown);
    }
    // This is the act into_settings also uses to bring up the window, so choosing_theme and
    // settings_3 have no opening step of their own.
    co_return co_await flow.act(Act{Act::Preferences{}});
}

Acted choosing_theme(Flow flow)
{
    if (auto there = co_await at_preferences(flow); !there) {
        co_return there;
    }
    co_return co_await show(flow, "settings.theme", settings_said::theme);
}

Acted settings_1(Flow flow)
{
    auto shown = flow.has("settings.profile.full_name");
    if (!shown) {
        co_return std::unexpected(shown.error());
    }
    if (!*shown) {
        if (auto entry = co_await show(flow, "settings.profile", settings_said::profile); !entry) {
            co_return entry;
        }
        if (auto went = co_await flow.act(Act{Act::Profile{}}); !went) {
            co_return went;
        }
    }
    co_return co_await show(flow, "settings.profile.full_name", settings_said::full_name);
}

// Does not look for the Profile section itself; settings_1 has left it open.
Acted settings_2(Flow flow) { co_return co_await show(flow, "settings.profile.display_name", settings_said::display_name); }

Acted settings_3(Flow flow)
{
    if (auto there = co_await at_preferences(flow); !there) {
        co_return there;
    }
    co_return co_await show(flow, "settings.theme", settings_said::preferences);
}

// Points at the entry opening_voice_style uses, but without the Models act: the tour names the
// section and stays in Preferences.
Acted settings_4(Flow flow) { co_return co_await show(flow, "settings.models", settings_said::voice_style); }

Acted settings_5(Flow flow) { co_return co_await show(flow, "settings.profile", settings_said::account); }

// Shown, not pressed: the writer goes back when ready.
Acted settings_6(Flow flow) { co_return co_await show(flow, "settings.back", settings_said::back); }

}  // namespace

// Both forms start with open_settings, which ends early if the window is open. With `profile_name`
// true the recipe has three steps, ending at the display name; with false it has five, ending at
// the button back to the app.
Recipe settings(bool profile_name)
{
    if (profile_name) {
        return {open_settings(), step(settings_1), step(settings_2)};
    }
    return {open_settings(), step(settings_3), step(settings_4), step(settings_5), step(settings_6)};
}

RecipeStep open_settings() { return step(opening_settings); }

RecipeStep open_voice_style() { return step(opening_voice_style); }

RecipeStep voice_style_control(util::SharedString target, util::SharedString caption)
{
    return step(showing_control, std::move(target), std::move(caption));
}

Recipe voice_style_sections() { return {step(voice_style_2), step(voice_style_3)}; }

RecipeStep theme() { return step(choosing_theme); }

}  // namespace workspace::vael::guidance::demonstration::recipes::settings
