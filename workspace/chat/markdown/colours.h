#pragma once

// The palette entries an answer is drawn in, by the use the answer makes of them. The kit's roles
// serve where they mean the same; the strong border, the link pair and the passage's fill have no
// kit role and name their palette entry here.

#include "ui/roles.h"

namespace workspace::chat::markdown::colours {

using ui::roles::Role;

inline constexpr Role text = ui::roles::text;
inline constexpr Role text_secondary = ui::roles::text_secondary;
inline constexpr Role text_faint = ui::roles::text_faint;
inline constexpr Role border = ui::roles::border;
// One step darker than the border in light, the border's own grey in dark.
inline constexpr Role border_strong = &theme::Palette::tone_72;
inline constexpr Role link = &theme::Palette::link;
// The deeper blue of the kit's links, so the link under the pointer stands out from the rest.
inline constexpr Role link_hover = ui::roles::link_hover;
inline constexpr Role surface_raised = ui::roles::surface_raised;
inline constexpr Role surface_sunken = ui::roles::surface_sunken;
inline constexpr Role fill_mid = ui::roles::fill_selected;

}  // namespace workspace::chat::markdown::colours
