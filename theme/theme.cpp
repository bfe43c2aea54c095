// The application's theme global: the palette in force, its faces and the desktop's appearance.

#include "theme/theme.h"

#include <vector>

#include "util/log.h"
#include "util/try.h"
#include "vorn/app/app.h"
#include "vorn/platform/platform.h"
#include "vorn/text/text_system.h"
#include "vorn/window/window.h"

namespace theme {

namespace {

constexpr char const* faces_log_target = "theme::faces";

bool is_dark_appearance(vorn::WindowAppearance appearance)
{
    return appearance == vorn::WindowAppearance::Dark || appearance == vorn::WindowAppearance::VibrantDark;
}

util::Result<std::vector<vorn::AssetData>> carried_fonts(vorn::AssetSource& assets)
{
    auto paths = assets.list("fonts");
    ORLITH_TRY(paths);
    std::vector<vorn::AssetData> fonts;
    for (auto const& path : *paths) {
        auto data = assets.load(path.view());
        ORLITH_TRY(data);
        if (!*data) {
            return util::fail(fmt::format("{} is listed but not there", path.view()));
        }
        fonts.push_back(std::move(**data));
    }
    return fonts;
}

// Adds the carried faces to the text system.
util::Result<void> register_carried_fonts(vorn::App& app)
{
    if (!app.text_system() || !app.asset_source()) {
        return {};
    }
    auto fonts = carried_fonts(*app.asset_source());
    ORLITH_TRY(fonts);
    return app.text_system()->add_fonts(std::move(*fonts));
}

}  // namespace

vorn::Font Theme::font(TypeStyle const& style) const
{
    vorn::Font font = faces.of(style.face);
    font.weight = style.weight;
    return font;
}

void init(ThemePreference preference, vorn::App& app)
{
    // The desktop's font smoothing has no setting an application can turn off here: nothing to do
    // for it (the README lists it among what Linux lacks).
    // Without them the faces resolve to what this machine has, ending at the system UI font.
    if (auto registered = register_carried_fonts(app); !registered) {
        util::log::error(faces_log_target, "the application's faces could not be loaded: {}",
                         registered.error().chain_text());
    }
    std::vector<util::SharedString> const available =
        app.text_system() ? app.text_system()->all_font_names() : std::vector<util::SharedString>{};

    Theme theme;
    switch (preference) {
    case ThemePreference::System: theme.is_dark = is_dark_appearance(app.platform().window_appearance()); break;
    case ThemePreference::Light: theme.is_dark = false; break;
    case ThemePreference::Dark: theme.is_dark = true; break;
    }
    theme.light = Palette::light();
    theme.dark = Palette::dark();
    theme.faces = Faces::resolve(available);
    theme.translucent_sidebar = false;
    theme.preference = preference;
    app.set_global(std::move(theme));
}

void set_preference(ThemePreference preference, vorn::App& app)
{
    // Read before the forced appearance changes: going back to System from a forced mode still
    // sees the forced one here, and the appearance observer corrects `is_dark` once the platform
    // has switched back.
    bool const desktop_dark = is_dark_appearance(app.platform().window_appearance());
    app.update_global<Theme>([&](Theme& theme, vorn::App&) {
        theme.preference = preference;
        switch (preference) {
        case ThemePreference::System: theme.is_dark = desktop_dark; break;
        case ThemePreference::Light: theme.is_dark = false; break;
        case ThemePreference::Dark: theme.is_dark = true; break;
        }
    });
    switch (preference) {
    case ThemePreference::System: app.platform().set_window_appearance(std::nullopt); break;
    case ThemePreference::Light: app.platform().set_window_appearance(vorn::WindowAppearance::Light); break;
    case ThemePreference::Dark: app.platform().set_window_appearance(vorn::WindowAppearance::Dark); break;
    }
    app.refresh_windows();
}

void set_translucent_sidebar(bool translucent, vorn::App& app)
{
    app.update_global<Theme>([&](Theme& theme, vorn::App&) { theme.translucent_sidebar = translucent; });
    app.refresh_windows();
}

vorn::Subscription follow_system_appearance(vorn::Window& window, vorn::App&)
{
    return window.observe_appearance([](vorn::Window& window, vorn::App& app) {
        bool const dark = is_dark_appearance(window.appearance());
        app.update_global<Theme>([&](Theme& theme, vorn::App& app) {
            if (theme.preference == ThemePreference::System && theme.is_dark != dark) {
                theme.is_dark = dark;
                app.refresh_windows();
            }
        });
        return true;
    });
}

Theme const& ActiveTheme::theme(vorn::App const& app) { return app.global<Theme>(); }

}  // namespace theme
