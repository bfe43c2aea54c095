// The project covers' and personas' artwork paths.

#include "ui/icon/artwork.h"

namespace ui::icon {

namespace {

// Looks up an artwork's asset path and variant name in a table whose rows are matched to Artwork
// by position alone.
struct ArtworkFile {
    std::string_view name;
    std::string_view path;
};

// In the order of the enumeration.
constexpr ArtworkFile artwork_files[] = {
    {"CoverCard", "images/cover-card.svg"},
    {"CoverSpine", "images/cover-spine.png"},
    {"PersonaCritic", "images/persona-critic.svg"},
    {"PersonaCheerleader", "images/persona-cheerleader.svg"},
    {"PersonaPoet", "images/persona-poet.svg"},
    {"PersonaEditor", "images/persona-editor.svg"},
    {"PersonaPlotter", "images/persona-plotter.svg"},
    {"PersonaReader", "images/persona-reader.svg"},
};

}  // namespace

// The enumerator's value is the row: PersonaCritic is 2, so the third row gives
// images/persona-critic.svg. A new enumerator needs its row at the same place.
std::string_view path(Artwork artwork) { return artwork_files[static_cast<std::size_t>(artwork)].path; }

std::string_view name(Artwork artwork) { return artwork_files[static_cast<std::size_t>(artwork)].name; }

}  // namespace ui::icon
