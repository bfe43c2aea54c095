#pragma once

// The editor's fonts and the style each block is laid out with, and the tints other features lay
// over a block's text.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "editor/appearance.h"
#include "editor/blocks.h"
#include "theme/palette.h"
#include "util/shared_string.h"
#include "vorn/style/text_style.h"

namespace editor::typography {

// The five font stacks of the editor, entry i serving the appearance's font choice i; the last
// also sets every code block. The editor's monospace stack is its own, apart from the theme's.
inline constexpr std::array<std::string_view, 1> system_stack{".SystemUIFont"};
inline constexpr std::array<std::string_view, 4> helvetica_stack{"Helvetica Neue", "Helvetica", "Arial",
                                                                 ".SystemUIFont"};
inline constexpr std::array<std::string_view, 3> inter_stack{"Inter Variable", "Inter", ".SystemUIFont"};
inline constexpr std::array<std::string_view, 3> serif_stack{"Libre Baskerville", "Georgia", "Times New Roman"};
inline constexpr std::array<std::string_view, 4> mono_stack{"Courier New", "Menlo", "Consolas", "Liberation Mono"};

// The editor's fonts, resolved once against the families the text system knows: an application
// global that never changes afterwards.
struct EditorFonts {
    static constexpr std::size_t mono = 4;
    std::array<vorn::Font, 5> fonts;

    static EditorFonts resolve(std::span<util::SharedString const> available);
    // The entry of a font choice; a choice past the list takes the last entry.
    vorn::Font const& of(std::uint8_t choice) const;
};

// What a block's text is laid out with.
struct BlockStyle {
    vorn::Hsla color;
    vorn::Font font;
    // Logical pixels.
    float size = 0.0f;
    float line_height = 0.0f;

    static BlockStyle create(blocks::BlockKind kind, bool in_quote, appearance::Appearance const& appearance,
                             EditorFonts const& fonts, theme::Palette const& palette, float rem);

    friend bool operator==(BlockStyle const&, BlockStyle const&) = default;
};

// How a stretch of a block's text is painted over its own colour. `level` is clamped to 0..1
// where it is used.
struct Tint {
    enum class Kind : std::uint8_t {
        // The text's own colour, its alpha times the level: the check scan settling.
        Resolved,
        // The tint's colour, its alpha times the level: the check scan reading.
        Scanning,
        // The tint's colour mixed toward the text's own colour by the level, alpha included: 0 is
        // all ink, 1 the text's own colour. Fresh ink drying.
        Ink,
    };
    Kind kind = Kind::Resolved;
    vorn::Hsla colour;
    float level = 1.0f;

    // The colour of text whose own colour is `own` under this tint.
    vorn::Hsla apply(vorn::Hsla own) const;

    friend bool operator==(Tint const&, Tint const&) = default;
};

// A tint over bytes of a block's text.
struct TintedRange {
    TextRange range;
    Tint tint;
    friend bool operator==(TintedRange const&, TintedRange const&) = default;
};

}  // namespace editor::typography
