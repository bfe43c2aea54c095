#pragma once

// The theme's three faces, each resolved once from a stack of family names against the fonts
// this machine has.

#include <array>
#include <span>
#include <string_view>

#include "theme/type_scale.h"
#include "util/shared_string.h"
#include "vorn/style/text_style.h"

namespace theme {

inline constexpr std::array<std::string_view, 4> sans_stack{"Inter Variable", "Inter", ".SystemUIFont", "Segoe UI"};
inline constexpr std::array<std::string_view, 3> serif_stack{"Libre Baskerville", "Georgia", "Times New Roman"};
inline constexpr std::array<std::string_view, 4> mono_stack{"SFMono-Regular", "Consolas", "Liberation Mono", "Menlo"};

// The faces the application carries, standing in for the stacks' first names.
inline constexpr std::string_view carried_sans = "Orlith Sans";
inline constexpr std::string_view carried_serif = "Orlith Serif";

// Always usable: the text system draws it with its own sans face.
inline constexpr std::string_view system_ui_font = ".SystemUIFont";

// The font of the first usable family of `stack` (".SystemUIFont", or a name in `available`),
// with every later usable name as a fallback, at weight 400 and the normal style; ".SystemUIFont"
// when no name is usable.
vorn::Font resolve_font_stack(std::span<std::string_view const> stack, std::span<util::SharedString const> available);

struct Faces {
    vorn::Font sans;
    vorn::Font serif;
    vorn::Font mono;

    static Faces resolve(std::span<util::SharedString const> available);
    vorn::Font const& of(Face face) const;
};

}  // namespace theme
