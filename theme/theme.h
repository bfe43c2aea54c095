#pragma once

// The look every view reads, one application global: the light and dark palettes, the three
// faces, which palette is in force, whether the sidebar is translucent, and the writer's choice.

#include "theme/faces.h"
#include "theme/palette.h"
#include "theme/preference.h"
#include "theme/type_scale.h"
#include "vorn/base/runtime.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace theme {

struct Theme {
    Palette light;
    Palette dark;
    Faces faces;
    bool is_dark = false;
    bool translucent_sidebar = false;
    ThemePreference preference = ThemePreference::System;

    // The palette in force. Views read their colours through it, so a flip of `is_dark`
    // recolours them at the next frame; a control that fixes its own appearance picks `light`
    // or `dark` itself.
    Palette const& palette() const { return is_dark ? dark : light; }

    // The font of a type-scale entry: its face's family, features, fallbacks and style at the
    // entry's weight, for code that shapes text itself.
    vorn::Font font(TypeStyle const& style) const;
};

// Registers the faces the application carries (the asset source's "fonts" folder) with the text
// system, resolves the faces against every font it then knows, and sets the global with the
// given choice; the sidebar starts opaque. Run once at start-up.
void init(ThemePreference preference, vorn::App& app);

// Applies a new choice: the global at once, the windows' forced appearance (none for System, so
// that the desktop's is followed), and a redraw of every window.
void set_preference(ThemePreference preference, vorn::App& app);

void set_translucent_sidebar(bool translucent, vorn::App& app);

// While the choice is System, follows the window's appearance as the desktop switches between
// light and dark. The caller keeps the subscription for the window's life.
[[nodiscard]] vorn::Subscription follow_system_appearance(vorn::Window& window, vorn::App& app);

struct ActiveTheme {
    // The theme global; stops the program when none was set.
    static Theme const& theme(vorn::App const& app);
};

}  // namespace theme
