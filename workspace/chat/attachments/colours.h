#pragma once

// The composer, its attachment cards and the drop overlay draw in the answers' entries (text,
// borders, surfaces, the mid fill) and in these, which only they use.

#include "ui/roles.h"
#include "workspace/chat/markdown/colours.h"

namespace workspace::chat::attachments::colours {

using namespace markdown::colours;

inline constexpr Role text_error = ui::roles::text_error;
inline constexpr Role hover_fill = ui::roles::fill_hover;
inline constexpr Role chip_icon = ui::roles::text_faint;
// The chat's own background, which the overlay and the picture's front sheet share.
inline constexpr Role panel = &theme::Palette::surface;
// The remove control's fills: lighter than the mid fill at rest, the pressed fill below it.
inline constexpr Role fill_soft = &theme::Palette::surface_muted;
inline constexpr Role fill_pressed = ui::roles::fill_pressed;
// The overlay picture: the sheet behind, the folds and the lines of text on the front sheet.
inline constexpr Role back_sheet = &theme::Palette::tone_61;
inline constexpr Role fold_accent = &theme::Palette::tone_72;
inline constexpr Role line_accent = &theme::Palette::drop_accent;
// The folded corner of the file glyph, lighter than its outline.
inline constexpr Role document_fold = ui::roles::text_disabled;

}  // namespace workspace::chat::attachments::colours
