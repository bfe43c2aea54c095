// The editor's fonts, block styles and tints.

#include "editor/typography.h"

#include <algorithm>

#include "theme/canvas.h"
#include "theme/faces.h"

namespace editor::typography {

EditorFonts EditorFonts::resolve(std::span<util::SharedString const> available)
{
    return {{theme::resolve_font_stack(system_stack, available), theme::resolve_font_stack(helvetica_stack, available),
             theme::resolve_font_stack(inter_stack, available), theme::resolve_font_stack(serif_stack, available),
             theme::resolve_font_stack(mono_stack, available)}};
}

vorn::Font const& EditorFonts::of(std::uint8_t choice) const { return fonts[std::min<std::size_t>(choice, mono)]; }

BlockStyle BlockStyle::create(blocks::BlockKind kind, bool in_quote, appearance::Appearance const& appearance,
                              EditorFonts const& fonts, theme::Palette const& palette, float rem)
{
    using Type = blocks::BlockKind::Type;
    float const base = appearance::text_size_px(appearance.text_size, rem);
    BlockStyle style;
    switch (kind.type) {
    case Type::Heading: {
        float const size = base * blocks::heading_scale(kind.level);
        style.font = fonts.of(appearance.font);
        style.font.weight = vorn::font_weight_medium;
        style.size = size;
        style.line_height = size * 1.2f;
        style.color = palette.text;
        break;
    }
    case Type::CodeBlock:
        style.font = fonts.fonts[EditorFonts::mono];
        style.size = base;
        style.line_height = base * 1.6f;
        style.color = palette.text_secondary;
        break;
    case Type::Paragraph:
    case Type::SceneBreak:
        style.font = fonts.of(appearance.font);
        style.size = base;
        style.line_height = base * 1.6f;
        style.color = palette.text_secondary;
        break;
    }
    if (in_quote) {
        style.font.style = vorn::FontStyle::Italic;
    }
    return style;
}

vorn::Hsla Tint::apply(vorn::Hsla own) const
{
    float const f = std::clamp(level, 0.0f, 1.0f);
    switch (kind) {
    case Kind::Resolved: return own.opacity(f);
    case Kind::Scanning: return colour.opacity(f);
    // `mix` weighs its first colour by the weight: the own colour by the level, the ink by the rest.
    case Kind::Ink: return theme::canvas::mix(own, colour, f);
    }
    return own;
}

}  // namespace editor::typography
