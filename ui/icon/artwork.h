#pragma once

// The pictures of the kit's own that are not icons: the project covers and the reader personas.
// Their drawings are embedded assets found under their paths.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui::icon {

enum class Artwork : std::uint8_t {
    CoverCard,
    CoverSpine,
    PersonaCritic,
    PersonaCheerleader,
    PersonaPoet,
    PersonaEditor,
    PersonaPlotter,
    PersonaReader,
};

inline constexpr std::array<Artwork, 6> personas{Artwork::PersonaCritic, Artwork::PersonaCheerleader, Artwork::PersonaPoet,
                                                 Artwork::PersonaEditor, Artwork::PersonaPlotter, Artwork::PersonaReader};

// The asset path of its drawing, "images/...".
std::string_view path(Artwork artwork);
// Its variant name, as debugging output prints it ("PersonaCritic").
std::string_view name(Artwork artwork);

}  // namespace ui::icon
