#pragma once

// The palette entries the result cards name by their use, in one place, as the kit's roles do:
// the cards follow the current palette (unlike the selection toolbar, which is always dark).

#include "theme/theme.h"

namespace assist::result_card::roles {

// The card behind its raised sheet: a step below the sheet in either palette, which takes a
// different entry in each.
inline vorn::Hsla card_surface(theme::Theme const& theme)
{
    return theme.is_dark ? theme.dark.surface_muted : theme.light.surface_secondary;
}
inline vorn::Hsla raised_surface(theme::Theme const& theme) { return theme.palette().surface_raised; }
// Pills, the lead of an answer and the hovered close control.
inline vorn::Hsla control_fill(theme::Theme const& theme) { return theme.palette().field; }
// The resting close control: fainter than the control fill in the light palette; the dark one
// has no fainter step, so it takes the control fill.
inline vorn::Hsla subtle_fill(theme::Theme const& theme)
{
    return theme.is_dark ? control_fill(theme) : theme.light.surface_muted;
}
inline vorn::Hsla primary_text(theme::Theme const& theme) { return theme.palette().text; }
inline vorn::Hsla secondary_text(theme::Theme const& theme) { return theme.palette().text_secondary; }
inline vorn::Hsla muted_text(theme::Theme const& theme) { return theme.palette().text_muted; }
inline vorn::Hsla status_text(theme::Theme const& theme) { return theme.palette().text_muted; }
inline vorn::Hsla link(theme::Theme const& theme) { return theme.palette().link; }
inline vorn::Hsla hovered_link(theme::Theme const& theme) { return theme.palette().accent; }
// The words a rewrite added.
inline vorn::Hsla inserted_text(theme::Theme const& theme) { return theme.palette().accent; }

}  // namespace assist::result_card::roles
