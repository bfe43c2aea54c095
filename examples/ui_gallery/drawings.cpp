/*
 * Answers an asset path with the text of an SVG: a fixed spinner, or an orb made on request from
 * one template and a row of colours. The path is compared with the spinner's first and then with
 * each persona's in turn, and the index that matches picks the row. Nothing is kept between calls,
 * so each match returns a string of its own.
 */
#include "examples/ui_gallery/drawings.h"

#include <array>

#include <fmt/format.h>

#include "ui/icon/artwork.h"
#include "ui/spinner.h"

namespace gallery {

namespace {

// Eight strokes around a circle, fading behind the leading one.
constexpr std::string_view spinner =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16" fill="none" )svg"
    R"svg(stroke="currentColor" stroke-width="1.6" stroke-linecap="round">)svg"
    R"svg(<path d="M8 1.5v2.5"/><path d="M12.6 3.4l-1.8 1.8" opacity="0.9"/><path d="M14.5 8h-2.5" opacity="0.8"/>)svg"
    R"svg(<path d="M12.6 12.6l-1.8-1.8" opacity="0.65"/><path d="M8 14.5v-2.5" opacity="0.5"/>)svg"
    R"svg(<path d="M3.4 12.6l1.8-1.8" opacity="0.38"/><path d="M1.5 8h2.5" opacity="0.26"/>)svg"
    R"svg(<path d="M3.4 3.4l1.8 1.8" opacity="0.16"/></svg>)svg";

struct Colours {
    // `disc` fills the whole circle. The others are the blurred blobs in the order painted: low
    // left, top right, then top left, each over the one before.
    std::string_view disc, first, second, third;
};

// Each persona's disc and blobs, in the order of the artworks.
constexpr std::array<Colours, 6> persona_colours{{
    {"#3b3f8f", "#e0567a", "#7a5af0", "#f2a65a"},  // critic
    {"#f08a3c", "#ffd25e", "#ff6f91", "#fff3b0"},  // cheerleader
    {"#2f6f8f", "#7be0c3", "#5a8df0", "#d9b8ff"},  // poet
    {"#44505c", "#9fb4c7", "#e9c46a", "#f4f1de"},  // editor
    {"#5b2a86", "#e63946", "#4361ee", "#ffb703"},  // plotter
    {"#2d6a4f", "#95d5b2", "#40916c", "#fefae0"},  // reader
}};

std::string persona(Colours const& c)
{
    // The four empty braces are filled in order, so the critic's disc becomes #3b3f8f. A literal
    // brace added to the template would have to be doubled for fmt.
    return fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)svg"
        R"svg(<defs><clipPath id="orb"><circle cx="50" cy="50" r="50"/></clipPath>)svg"
        R"svg(<filter id="soft" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="11"/></filter>)svg"
        R"svg(<linearGradient id="sheen" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0.35"/>)svg"
        R"svg(<stop offset="0.55" stop-color="#ffffff" stop-opacity="0"/></linearGradient></defs>)svg"
        R"svg(<circle cx="50" cy="50" r="50" fill="{}"/>)svg"
        R"svg(<g clip-path="url(#orb)"><g filter="url(#soft)">)svg"
        R"svg(<circle cx="20" cy="80" r="55" fill="{}" fill-opacity="0.9"/>)svg"
        R"svg(<circle cx="80" cy="20" r="50" fill="{}" fill-opacity="0.85"/>)svg"
        R"svg(<circle cx="30" cy="30" r="35" fill="{}" fill-opacity="0.9"/>)svg"
        R"svg(</g></g>)svg"
        R"svg(<circle cx="50" cy="50" r="49.4" fill="none" stroke="#ffffff" stroke-opacity="0.28" stroke-width="1.2"/>)svg"
        R"svg(<circle cx="50" cy="50" r="50" fill="url(#sheen)"/></svg>)svg",
        c.disc, c.first, c.second, c.third);
}

}  // namespace

std::optional<std::string> drawing(std::string_view path)
{
    if (path == ui::spinner::icon_path) {
        return std::string(spinner);
    }
    // The index ties the two tables together: persona_colours needs a row for each entry of
    // personas, in the same order, or the lookup reads the wrong row or past the end.
    for (std::size_t i = 0; i < ui::icon::personas.size(); ++i) {
        if (path == ui::icon::path(ui::icon::personas[i])) {
            return persona(persona_colours[i]);
        }
    }
    return std::nullopt;
}

}  // namespace gallery
