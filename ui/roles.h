#pragma once

// The kit's colours by what they are for, each one entry of the theme's palette. The kit names a
// colour by its use (`fill_pressed`, `focus_ring`); the palette names it once for the whole
// application, so this table is the one place where the two meet. Every kit role is the palette
// entry of the same light and dark values; where several entries share those values the one
// whose own name fits the use is taken.
//
//   vorn::Hsla const& ring = palette.*roles::focus_ring;

#include <vector>

#include "theme/palette.h"

namespace ui::roles {

using Role = vorn::Hsla theme::Palette::*;

inline constexpr Role text = &theme::Palette::text;
inline constexpr Role text_secondary = &theme::Palette::text_secondary;
inline constexpr Role text_muted = &theme::Palette::text_muted;
inline constexpr Role text_placeholder = &theme::Palette::placeholder;
inline constexpr Role text_faint = &theme::Palette::icon;
inline constexpr Role text_disabled = &theme::Palette::control;
inline constexpr Role text_error = &theme::Palette::danger_text;
inline constexpr Role text_on_primary = &theme::Palette::on_primary;
inline constexpr Role text_on_danger = &theme::Palette::on_accent;
inline constexpr Role surface = &theme::Palette::surface;
inline constexpr Role surface_raised = &theme::Palette::surface_raised;
inline constexpr Role surface_sunken = &theme::Palette::surface_muted;
inline constexpr Role background = &theme::Palette::app_background;
inline constexpr Role border = &theme::Palette::border;
// The kit's subtle border is lighter than the palette's entry of that name, by value the row
// hover fill.
inline constexpr Role border_subtle = &theme::Palette::row_hover;
// The palette's `border_subtle` has exactly the values of the kit's disabled border.
inline constexpr Role border_disabled = &theme::Palette::border_subtle;
inline constexpr Role border_error = &theme::Palette::danger;
inline constexpr Role focus_ring = &theme::Palette::accent_bright;
inline constexpr Role fill_hover = &theme::Palette::control_hover;
inline constexpr Role fill_hover_alt = &theme::Palette::item_hover;
inline constexpr Role fill_pressed = &theme::Palette::selection;
inline constexpr Role fill_selected = &theme::Palette::surface_secondary;
inline constexpr Role fill_disabled = &theme::Palette::field;
inline constexpr Role primary = &theme::Palette::primary;
// The kit's hover of a primary button is the darker of the two (light palette), which the
// palette calls pressed, and the other way round; the same holds for the danger pair.
inline constexpr Role primary_hover = &theme::Palette::primary_pressed;
inline constexpr Role primary_pressed = &theme::Palette::primary_hover;
inline constexpr Role danger = &theme::Palette::destructive;
inline constexpr Role danger_hover = &theme::Palette::destructive_pressed;
inline constexpr Role danger_pressed = &theme::Palette::destructive_hover;
inline constexpr Role accent = &theme::Palette::switch_on;
inline constexpr Role accent_strong = &theme::Palette::selected;
inline constexpr Role track_off = &theme::Palette::switch_off;
inline constexpr Role white = &theme::Palette::switch_knob;
inline constexpr Role link = &theme::Palette::selected;
inline constexpr Role link_hover = &theme::Palette::selected;
inline constexpr Role sidebar_hover = &theme::Palette::tone_49;
inline constexpr Role sidebar_pressed = &theme::Palette::tone_49;
inline constexpr Role sidebar_hover_translucent = &theme::Palette::tone_63;
inline constexpr Role sidebar_pressed_translucent = &theme::Palette::tone_64;
inline constexpr Role tooltip_background = &theme::Palette::tooltip_background;
inline constexpr Role tooltip_text = &theme::Palette::tooltip_text;

// Menus, their rows and dialogs.
inline constexpr Role popup_background = &theme::Palette::surface_raised;
inline constexpr Role separator = &theme::Palette::divider;
inline constexpr Role dialog_surface = &theme::Palette::surface_raised;
inline constexpr Role scrim = &theme::Palette::scrim;
inline constexpr Role row_highlight = &theme::Palette::row_hover;
inline constexpr Role row_highlight_strong = &theme::Palette::item_hover;
inline constexpr Role row_pressed = &theme::Palette::selection;
inline constexpr Role text_danger = &theme::Palette::danger;

// The shadows under a raised icon button while the pointer is over it: the card shadows.
inline std::vector<vorn::BoxShadow> const& raised_shadows(theme::Palette const& palette) { return palette.shadow_card; }

// The shadows under floating surfaces (menus, popovers) and under dialogs.
inline std::vector<vorn::BoxShadow> const& popup_shadows(theme::Palette const& palette) { return palette.shadow_popover; }
inline std::vector<vorn::BoxShadow> const& dialog_shadows(theme::Palette const& palette) { return palette.shadow_large; }

}  // namespace ui::roles
