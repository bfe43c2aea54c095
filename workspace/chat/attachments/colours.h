#pragma once

// The palette entries the composer, its attachment cards and the drop overlay are drawn in, by
// the use they make of them. The kit's and the answers' roles serve where they mean the same; the
// rest name their palette entry here.

#include "ui/roles.h"
#include "workspace/chat/markdown/colours.h"

namespace workspace::chat::attachments::colours {

using ui::roles::Role;

inline constexpr Role text = ui::roles::text;
inline constexpr Role text_secondary = ui::roles::text_secondary;
inline constexpr Role text_faint = ui::roles::text_faint;
inline constexpr Role text_error = ui::roles::text_error;
inline constexpr Role border = ui::roles::border;
inline constexpr Role border_strong = markdown::colours::border_strong;
inline constexpr Role surface_raised = ui::roles::surface_raised;
inline constexpr Role surface_sunken = ui::roles::surface_sunken;
inline constexpr Role hover_fill = ui::roles::fill_hover;
inline constexpr Role chip_icon = ui::roles::text_faint;
// The chat's own background, which the overlay and the picture's front sheet share.
inline constexpr Role panel = &theme::Palette::surface;
// The remove control's three fills, lightest first.
inline constexpr Role fill_soft = &theme::Palette::surface_muted;
inline constexpr Role fill_mid = markdown::colours::fill_mid;
inline constexpr Role fill_pressed = ui::roles::fill_pressed;
// The overlay picture: the sheet behind, the folds and the lines of text on the front sheet.
inline constexpr Role back_sheet = &theme::Palette::tone_61;
inline constexpr Role fold_accent = &theme::Palette::tone_72;
inline constexpr Role line_accent = &theme::Palette::drop_accent;
// The folded corner of the file glyph, lighter than its outline.
inline constexpr Role document_fold = ui::roles::text_disabled;

}  // namespace workspace::chat::attachments::colours
