#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "theme/palette.h"
#include "theme/type_scale.h"
#include "vorn/element/element.h"
#include "vorn/elements/div.h"

// The drawing pieces of the outline panel: its palette roles, its type styles, the status lines,
// the list's edge fades and the empty state's sample cards.
namespace workspace::outline::view {

// The outline's colour roles, mapped onto the theme's palette in one place.
struct Colours {
    vorn::Hsla text;
    vorn::Hsla text_placeholder;
    vorn::Hsla text_quiet;
    vorn::Hsla text_secondary;
    vorn::Hsla section_label;
    vorn::Hsla error_text;
    vorn::Hsla focus_ring;
    vorn::Hsla control_hover;
    vorn::Hsla control_pressed;
    vorn::Hsla icon_disabled;
    vorn::Hsla scene_icon;
    vorn::Hsla scene_highlight;
    vorn::Hsla panel_background;
    vorn::Hsla border;
    vorn::Hsla sample_card;
    vorn::Hsla sample_card_border;
    vorn::Hsla sample_label_line;
    vorn::Hsla sample_text_line;
    vorn::Hsla band_background;
    // The progress cards.
    vorn::Hsla card_backdrop;
    vorn::Hsla card;
    vorn::Hsla card_steps;
    vorn::Hsla card_text;
    vorn::Hsla card_active_text;
    vorn::Hsla card_icon;
    vorn::Hsla card_done_disc;
    vorn::Hsla card_done_mark;
};
Colours colours(theme::Palette const& palette);

inline constexpr theme::TypeStyle heading_style = theme::type_scale::serif_heading;
inline constexpr theme::TypeStyle scene_style = theme::type_scale::serif_title;
inline constexpr theme::TypeStyle description_style{1.0f, 400.0f, 1.75f, -0.021875f, theme::Face::Sans};
inline constexpr theme::TypeStyle note_style = theme::type_scale::small;
inline constexpr theme::TypeStyle status_style = theme::type_scale::body;

enum class SampleLine { Label, Full, Partial };
using SampleCard = std::vector<SampleLine>;
std::span<SampleCard const> sample_table();

// A control that takes presses: the pointing hand, and its backgrounds under the pointer and
// while pressed.
vorn::Div pressable(vorn::Div control, Colours const& colours);

vorn::AnyElement status_line(std::string_view id, std::string_view label, std::string_view text);
vorn::AnyElement fade(bool top, vorn::Hsla colour);
std::vector<vorn::AnyElement> render_samples(std::span<SampleCard const> cards, Colours const& colours);

}  // namespace workspace::outline::view
