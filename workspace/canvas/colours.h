#pragma once

#include "api/canvas.h"
#include "theme/palette.h"

// The palette's colours by the roles the canvas draws with; the dark palette's while the theme is dark.
namespace workspace::canvas::colours {

struct Colours {
    vorn::Hsla background;
    vorn::Hsla grid_dot;
    vorn::Hsla text;
    vorn::Hsla muted_text;
    vorn::Hsla panel;
    vorn::Hsla frame;
    vorn::Hsla line;
    vorn::Hsla line_highlighted;
    vorn::Hsla arrowhead;
    vorn::Hsla label_background;
    vorn::Hsla label_text;
    vorn::Hsla card_text;
    vorn::Hsla body_text;
    vorn::Hsla badge_hover;
    vorn::Hsla act_strip;
    vorn::Hsla selection_ring;
    vorn::Hsla writing_ring;
    vorn::Hsla border;
};

inline Colours of(theme::Palette const& p)
{
    return {p.canvas_background, p.canvas_line,      p.text,           p.text_muted,         p.surface_raised,
            p.canvas_accent,     p.canvas_line,      p.canvas_accent,  p.canvas_line_strong, p.surface_raised,
            p.text_secondary,    p.text,             p.text_secondary, p.item_hover,         p.surface_secondary,
            p.canvas_accent,     p.accent_bright,    p.border};
}

// A card's background and its body panel's, by the card's kind.
struct Pair {
    vorn::Hsla card;
    vorn::Hsla body;
};

inline Pair pair(theme::Palette const& p, api::canvas::CardKind kind)
{
    switch (kind) {
    case api::canvas::CardKind::Lore:
    case api::canvas::CardKind::Item:
        return {p.canvas_tint_3_fill, p.surface_raised};
    case api::canvas::CardKind::Plot:
        return {p.canvas_tint_5_fill, p.surface_raised};
    default:
        return {p.canvas_tint_1_fill, p.surface_raised};
    }
}

}  // namespace workspace::canvas::colours
