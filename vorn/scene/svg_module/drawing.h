#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/module.h"

// The SVG renderer, a module of its own: librsvg and what only it needs (cairo, pango,
// gdk-pixbuf, pixman and theirs) are loaded with the first SVG that is not carried already drawn,
// not with the program.
namespace vorn::svg_module {

inline constexpr std::string_view module_name = "svg";

// Hands on why a document could not be parsed or drawn.
using Report = void (*)(void* sink, char const* text, std::size_t size);

struct Drawing {
    static constexpr std::uint32_t version = 1;
    util::module::Header header;
    // Parses `bytes` with every external reference refused (files, other documents, images by URL;
    // only data: URLs inside the document load), and sets its size in pixels at 96 dots an inch:
    // the intrinsic one, else its view box's, else 0 x 0. The document, or null with why.
    void* (*parse)(std::uint8_t const* bytes, std::size_t size, double* width, double* height, void* sink,
                   Report report);
    // Draws the whole document over `pixels`: `width` x `height` premultiplied 32-bit ARGB words in
    // the machine's byte order, rows of `width` words, zeroed, its view of `natural_width` x
    // `natural_height` scaled by `scale_x`, `scale_y`. False with why.
    bool (*draw)(void const* document, double natural_width, double natural_height, double scale_x, double scale_y,
                 std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, void* sink, Report report);
    void (*release)(void* document);
};

}  // namespace vorn::svg_module
