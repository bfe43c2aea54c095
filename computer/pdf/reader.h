#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/module.h"

// The PDF reader, a module of its own: poppler and the libraries beneath it (NSS, lcms, OpenJPEG)
// are loaded with the first PDF the writer's documents ask for, not with the program.
namespace computer::pdf {

inline constexpr std::string_view module_name = "pdf";

// Hands on one of poppler's reports of a damaged file's flaws, for the caller's log. Called on any
// thread reading a page.
using Note = void (*)(char const* message, std::size_t size);

struct Reader {
    static constexpr std::uint32_t version = 1;
    util::module::Header header;
    // Reads the PDF in `bytes` (at most INT_MAX of them): each page's text, the pages joined by one
    // line feed, goes to `append` on the calling thread. False when poppler cannot open it.
    bool (*text)(char const* bytes, std::size_t size, void* sink, util::module::Append append, Note note);
};

}  // namespace computer::pdf
